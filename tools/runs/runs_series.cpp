#include "runs_series.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "count_list.h"
#include "cpu_count.h"
#include "figure_text.h"
#include "machine_line.h"
#include "round_order.h"
#include "run_names.h"
#include "runs_against.h"
#include "runs_ceiling.h"
#include "runs_drivers.h"
#include "runs_folder.h"
#include "runs_lists.h"
#include "runs_looks.h"
#include "runs_private.h"
#include "runs_round.h"
#include "runs_state.h"
#include "runs_traced.h"
#include "runs_transfers.h"
#include "series_files.h"
#include "startup_time.h"
#include "stop_signals.h"
#include "whole_file.h"

namespace {

// "" for the shared state, whose headings stay as they always were; "private " for the twin.
std::string state_prefix(const RunsState& state) { return state.name == state_shared ? "" : state.name + " "; }

bool startup_keep(const RunsState& state, std::FILE* out, std::string* error) {
  std::string prefix = state_prefix(state);
  std::string where = state.run_dir == "." ? "" : ", in " + state.run_dir;
  std::fprintf(out, "=== %sstart-up: %d rounds of %s, %s, %s with 1 0%s ===\n", prefix.c_str(), runs_startup_rounds,
               sequential_program, run_variant_tm1.parallel_program, run_variant_tm2.parallel_program, where.c_str());
  std::fflush(out);
  StartupFigures figures;
  int home = -1;
  if (!runs_state_enter(state, &home, error)) return false;
  bool ok = startup_measure(runs_startup_rounds, &figures, error);
  std::string back_error;
  if (!runs_state_leave(home, &back_error)) {
    *error = back_error;
    return false;
  }
  if (!ok) return false;
  std::fprintf(out, "%sstart-up, median: seq %.3f ms, tm1 %.3f ms, tm2 %.3f ms\n", prefix.c_str(), figures.seq_ms,
               figures.tm1_ms, figures.tm2_ms);
  // The keep folder is named from the state's folder; from ours the shared one's name holds,
  // and the private one's is absolute.
  return startup_write(state.keep_dir + "/" + series_startup_name, figures, error);
}

void failure_say(const std::string& what, const std::string& why, std::FILE* out, std::FILE* err,
                 std::vector<std::string>* failures) {
  std::fflush(out);
  std::fprintf(err, "tv2runs: %s: %s\n", what.c_str(), why.c_str());
  failures->push_back(what);
}

int series_end(const std::vector<std::string>& failures, std::FILE* err) {
  if (failures.empty()) return 0;
  std::string list;
  for (const std::string& what : failures) list += (list.empty() ? "" : ", ") + what;
  std::fprintf(err, "tv2runs: failed: %s\n", list.c_str());
  return 1;
}

// A stop signal ends the series where it came: what finished is kept, nothing more starts.
int series_stopped(const std::string& where, std::FILE* out, std::FILE* err) {
  std::fflush(out);
  std::fprintf(err, "tv2runs: stopped by %s in %s; %s/ keeps what finished\n", stop_signal_name(stop_signal()).c_str(),
               where.c_str(), series_dir_name);
  return 1;
}

// After a round at a look of the plan: the series so far decided (in *found), and whether the rounds go on.
// They end when the look found every cell decided or was the last, when the series cannot be
// read (a failure), or when the rounds to the next look would not fit the budget at pace_s a
// round. Between looks the rounds always go on: only a look can decide.
bool look_after(const LookPlan& plan, int run, int budget_s, double spent, double pace_s, RunsLook* found,
                std::FILE* out, std::FILE* err, std::vector<std::string>* failures) {
  if (!plan_is_look(plan, run)) return true;
  RunsLook& look = *found;
  std::string error;
  if (!runs_look(plan, run, &look, &error)) {
    failure_say("the look after " + count_text(run, "run", "runs"), error, out, err, failures);
    return false;
  }
  std::fprintf(out, "\n--- %s ---\n", look.line.c_str());
  // At the look that ends the series, what would decide the cells it leaves open.
  const auto open_left = [&] {
    if (!look.deciding.empty()) std::fprintf(out, "--- %s ---\n", look.deciding.c_str());
  };
  if (look.step == LOOK_STEP_DECIDED) {
    std::fprintf(out, "--- every cell decided: the series ends at %s of each driver ---\n",
                 count_text(run, "run", "runs").c_str());
    return false;
  }
  if (look.step == LOOK_STEP_LAST) {
    std::fprintf(out, "--- the plan's last look: the series ends at %s of each driver ---\n",
                 count_text(run, "run", "runs").c_str());
    open_left();
    return false;
  }
  const int next = plan_next_look(plan, run);
  const double needed = pace_s * (next - run);
  if (spent + needed > budget_s) {
    std::fprintf(out,
                 "--- the budget of %d s ends the series at %s of each driver: the next look, at %d, would need "
                 "about %s s more after %s s ---\n",
                 budget_s, count_text(run, "run", "runs").c_str(), next, fixed_text(needed, 0).c_str(),
                 fixed_text(spent, 0).c_str());
    open_left();
    return false;
  }
  std::fflush(out);
  return true;
}

// The runs of each driver that left_s more seconds reach after run rounds at pace_s a round, at
// most most; most itself without a pace.
int budget_reach(int run, double left_s, double pace_s, int most) {
  if (pace_s <= 0) return most;
  return static_cast<int>(std::min<double>(run + std::floor(std::max(0.0, left_s) / pace_s), most));
}

// Between looks, the looks to come move out to where the budget left reaches at the current
// pace (plan_stretch), and the looks file says where they are now.
void plan_move_out(LookPlan* plan, int run, int max_runs, double pace_s, double left_s, std::FILE* out, std::FILE* err,
                   std::vector<std::string>* failures) {
  if (pace_s <= 0 || left_s <= 0) return;
  const int reach = budget_reach(run, left_s, pace_s, max_runs);
  if (!plan_stretch(plan, run, reach)) return;
  std::string error;
  if (!looks_write(std::string(series_dir_name) + "/" + looks_file_name, *plan, &error))
    failure_say("the plan of looks", error, out, err, failures);
  std::string looks;
  for (int look : plan->looks)
    if (look > run) looks.append(" ").append(std::to_string(look));
  std::fprintf(out,
               "plan: the looks to come move out to%s runs of each driver (the %s s left reach %d rounds of %s s)\n",
               looks.c_str(), fixed_text(left_s, 0).c_str(), reach - run, fixed_text(pace_s, 1).c_str());
}

// One step of a round: a driver of a state, of the build before (the state's against), or the
// machine's ceiling (no variant).
struct RoundStep {
  size_t state = 0;
  const RunVariant* variant = nullptr;
  bool before = false;
};

std::string step_name(const std::vector<RunsState>& states, const RoundStep& step) {
  if (!step.variant) return "ceiling";
  return std::string(step.before ? "before " : "") + state_prefix(states[step.state]) + step.variant->name;
}

// A state's kept lists and which of its thread counts are still open.
struct StateRounds {
  std::vector<int32_t> iterations;  // as kept
  std::vector<int32_t> threads;     // the kept thread list's runs: one per slot
  std::vector<bool> open;           // per slot
  std::vector<size_t> slots;        // those the current round runs: at first every one
  bool ready = false;               // the current round's folder holds its lists
};

// The tm2/tm1 cells a state's kept lists make: every pass above 0 at every count above 0.
size_t cells_of(const StateRounds& state) {
  size_t passes = 0, counts = 0;
  for (int32_t n : count_list_runs(state.iterations)) passes += n > 0 ? 1 : 0;
  for (int32_t t : state.threads) counts += t > 0 ? 1 : 0;
  return passes * counts;
}

// Appends a line to runs/order.txt; false with *error when it cannot.
bool order_keep(const std::string& line, std::string* error) {
  const std::string path = std::string(series_dir_name) + "/" + series_order_name;
  std::FILE* file = std::fopen(path.c_str(), "ae");
  bool ok = file && std::fputs(line.c_str(), file) >= 0;
  if (file && std::fclose(file) != 0) ok = false;
  if (!ok) *error = "cannot write " + path + ": " + std::strerror(errno);
  return ok;
}

// Copies a driver's console file to out, under its heading, as it would have shown there.
void console_show(const std::string& heading, const RoundDrive& drive, std::FILE* out) {
  std::fprintf(out, "\n=== %s ===\n", heading.c_str());
  std::string text, ignored;
  if (drive.output && file_read(drive.console, &text, &ignored)) std::fputs(text.c_str(), out);
  std::fflush(out);
}

// "run 3 of 12", or "run 1" while the end is not planned yet.
std::string run_of(int run, int end) {
  return "run " + std::to_string(run) + (end > 0 ? " of " + std::to_string(end) : "");
}

}  // namespace

int runs_series(const RunsOptions& options, std::FILE* out, std::FILE* err) {
  const int limit_s = options.limit_s;
  std::string error;
  // The build before is checked before runs/ is touched: a series against it runs whole or not at all.
  AgainstStates against;
  const bool with_against = !options.against.empty();
  if (with_against) {
    std::string note;
    AgainstFit fit =
        runs_against_check(options.against, drivers_why_not(private_run_dir).empty(), &against, &note, &error);
    if (fit != AGAINST_FIT) {
      std::fprintf(err, "tv2runs: %s\n", error.c_str());
      return fit == AGAINST_NOT_THERE ? 2 : 1;
    }
    if (!note.empty()) std::fprintf(out, "%s\n", note.c_str());
  }
  if (!runs_folder_start(&error)) {
    std::fprintf(err, "tv2runs: %s\n", error.c_str());
    return 1;
  }
  std::vector<std::string> failures;
  // The machine as the series starts on it, which the report names rather than its own.
  if (!machine_write(std::string(series_dir_name) + "/" + series_machine_name, machine_now(), &error))
    failure_say("machine", error, out, err, &failures);
  std::vector<RunsState> states = {runs_state_shared()};
  bool with_private = false;
  RunsState private_state;
  if (!runs_private_find(&with_private, &private_state, out, &error) ||
      (with_private && !runs_private_start(private_state, out, &error))) {
    failure_say("private series", error, out, err, &failures);
    with_private = false;
  }
  if (with_private) states.push_back(private_state);
  // Whatever ends the private drivers' runs, a private series that kept no member leaves nothing.
  auto private_end = [&] { return with_private && runs_private_drop_if_empty(private_state, out); };

  // Each state's kept lists, which every round's lists are cut from, and its round folders.
  std::vector<StateRounds> rounds(states.size());
  for (size_t s = 0; s < states.size(); ++s) {
    std::vector<int32_t> thread_list;
    const std::string& keep = states[s].keep_dir;
    if (!runs_list_read(keep + "/" + iteration_list_name, true, &rounds[s].iterations, &error) ||
        !runs_list_read(keep + "/" + thread_list_name, true, &thread_list, &error) ||
        !runs_rounds_start(states[s], &error)) {
      std::fprintf(err, "tv2runs: %s\n", error.c_str());
      private_end();
      return 1;
    }
    rounds[s].threads = count_list_runs(thread_list);
    rounds[s].open.assign(rounds[s].threads.size(), true);
    for (size_t slot = 0; slot < rounds[s].threads.size(); ++slot) rounds[s].slots.push_back(slot);
  }
  // The build before: its states beside ours, [0] against the shared one, [1] the private one.
  std::vector<RunsState> before;
  if (with_against) {
    if (!with_private) against.with_private = false;
    if (!runs_against_start(against, &error)) {
      std::fprintf(err, "tv2runs: against %s: %s\n", options.against.c_str(), error.c_str());
      private_end();
      return 1;
    }
    before.push_back(against.shared);
    if (against.with_private) before.push_back(against.priv);
    std::fprintf(out, "against: %s's drivers in the same rounds, kept in %s/%s/\n", options.against.c_str(),
                 series_dir_name, series_against_dir_name);
  }
  std::vector<bool> before_ready(before.size(), false);
  // A state's tm2/tm1 cells, and with the build before each variant's cell against its own.
  size_t cells = 0;
  for (size_t s = 0; s < rounds.size(); ++s) cells += cells_of(rounds[s]) * (s < before.size() ? 3 : 1);
  size_t cells_open = cells;

  // The machine's ceiling for the private cells, after the private lists the series keeps.
  const int cores = cpus_usable();
  const size_t ceiling_runs = with_private ? ceiling_plan(rounds[1].iterations, rounds[1].threads, cores).size() : 0;
  const bool with_ceiling = ceiling_runs > 0;
  if (with_ceiling)
    std::fprintf(out,
                 "ceiling: %s in each round: T separate %s at once per private cell, up to the %d cores this "
                 "series may use\n",
                 count_text(static_cast<int64_t>(ceiling_runs), "measurement", "measurements").c_str(),
                 sequential_program, cores);

  for (const RunsState& state : states) {
    if (!startup_keep(state, out, &error)) failure_say(state_prefix(state) + "start-up", error, out, err, &failures);
    if (stop_signal() != 0) {
      private_end();
      return series_stopped("the " + state_prefix(state) + "start-up", out, err);
    }
  }

  // Every round runs each state's drivers and the ceiling in an order shuffled afresh, from a
  // seed kept with the orders it gave.
  std::vector<RoundStep> steps;
  for (size_t s = 0; s < states.size(); ++s)
    for (const RunVariant& variant : run_variants) steps.push_back({s, &variant});
  for (size_t s = 0; s < before.size(); ++s)
    for (const RunVariant& variant : run_variants) steps.push_back({s, &variant, true});
  if (with_ceiling) steps.push_back({1, nullptr});
  const uint32_t seed = round_order_fresh_seed();
  RoundOrder order = round_order_start(steps.size(), seed);
  if (!order_keep("seed " + std::to_string(seed) + "\n", &error))
    failure_say("the rounds' order", error, out, err, &failures);

  // Until decided, the plan ends where the budget reaches at the first round's pace: it is
  // made after that round, before any look, and kept as the report reads it.
  LookPlan plan;
  int end = options.until_decided ? 0 : options.runs;
  const auto rounds_start = std::chrono::steady_clock::now();
  auto spent_s = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - rounds_start).count(); };
  int runs = 0;
  // The pace of the rounds since the cells they run last changed: decided cells leave, and the
  // rounds after them may be far quicker than the first.
  int pace_from_run = 0;
  double pace_from_s = 0;
  for (int run = 1; end == 0 || run <= end; ++run) {
    for (size_t s = 0; s < states.size(); ++s) {
      StateRounds& state = rounds[s];
      state.slots = round_slots(state.threads, state.slots, state.open);
      state.ready = runs_round_lists(states[s], run, state.slots, &error);
      if (!state.ready)
        failure_say(run_of(run, end) + ": " + state_prefix(states[s]) + "lists", error, out, err, &failures);
    }
    // The build before runs the same counts: its round has lists only when ours has.
    for (size_t s = 0; s < before.size(); ++s) {
      before_ready[s] = rounds[s].ready && runs_round_lists(before[s], run, rounds[s].slots, &error);
      if (rounds[s].ready && !before_ready[s])
        failure_say(run_of(run, end) + ": before " + state_prefix(before[s]) + "lists", error, out, err, &failures);
    }
    std::vector<CeilingRun> ceiling;
    if (with_ceiling) {
      std::vector<int32_t> counts;
      for (size_t slot : rounds[1].slots) counts.push_back(rounds[1].threads[slot]);
      ceiling = ceiling_plan(rounds[1].iterations, counts, cores);
    }
    std::string order_line = "round " + std::to_string(run) + ":";
    const std::vector<size_t>& taken = round_order_next(&order);
    for (size_t i = 0; i < taken.size(); ++i) order_line += (i ? ", " : " ") + step_name(states, steps[taken[i]]);
    if (!order_keep(order_line + "\n", &error)) failure_say("the rounds' order", error, out, err, &failures);
    for (size_t at : taken) {
      const RoundStep& step = steps[at];
      const RunsState& state = states[step.state];
      if (!step.variant) {
        bool lost = false;
        std::string what = run_of(run, end) + ": ceiling";
        if (!runs_ceiling_round(private_state, ceiling, cores, run, end, limit_s, options.verbose ? out : nullptr,
                                &lost, &error))
          failure_say(what, error, out, err, &failures);
        if (lost || stop_signal() != 0) private_end();
        if (lost) return series_end(failures, err);
        if (stop_signal() != 0) return series_stopped(what, out, err);
        continue;
      }
      if (step.before ? !before_ready[step.state] : !rounds[step.state].ready) continue;
      std::string what =
          run_of(run, end) + ": " + (step.before ? "before " : "") + state_prefix(state) + step.variant->driver;
      RoundDrive drive;
      bool ok = runs_round_drive(step.before ? before[step.state] : state, *step.variant, run, limit_s, &drive, &error);
      if (options.verbose) console_show(what, drive, out);
      if (!ok) failure_say(what, error, out, err, &failures);
      if (stop_signal() != 0) {
        private_end();
        return series_stopped(what, out, err);
      }
    }
    runs = run;
    if (options.until_decided && run == 1) {
      const double first_s = spent_s();
      const int reach = budget_reach(1, options.budget_s - first_s, first_s, look_limit);
      end = std::clamp(reach, options.runs, options.max_runs);
      if (!plan_make(options.runs, end, options.margin_percent, &plan, &error) ||
          !looks_write(std::string(series_dir_name) + "/" + looks_file_name, plan, &error)) {
        failure_say("the plan of looks", error, out, err, &failures);
        break;
      }
      std::string looks;
      for (int look : plan.looks) looks += " " + std::to_string(look);
      std::fprintf(out, "plan: looks after%s runs of each driver (the budget of %d s reaches %d rounds of %s s)\n",
                   looks.c_str(), options.budget_s, reach, fixed_text(first_s, 1).c_str());
    }
    const double spent = spent_s();
    const double pace_s = (spent - pace_from_s) / (run - pace_from_run);
    // At the pace since the cells last changed, and never past what the budget leaves.
    double left = std::max(0.0, pace_s * (end - run));
    if (options.until_decided) left = std::min(left, std::max(0.0, options.budget_s - spent));
    std::fprintf(out, "round %d of %d: %zu of %s open, %s s spent, about %s s left\n", run, end, cells_open,
                 count_text(static_cast<int64_t>(cells), "cell", "cells").c_str(), fixed_text(spent, 0).c_str(),
                 fixed_text(left, 0).c_str());
    std::fflush(out);
    RunsLook look;
    bool go_on = true;
    if (options.until_decided && run >= options.runs) {
      go_on = look_after(plan, run, options.budget_s, spent, pace_s, &look, out, err, &failures);
      if (look.looked && look.open < cells_open) {
        pace_from_run = run;
        pace_from_s = spent;
      }
      if (look.looked) {
        cells_open = look.open;
        cells = look.tested;
        for (size_t s = 0; s < states.size() && s < look.open_slots.size(); ++s)
          if (look.open_slots[s].size() == rounds[s].open.size())
            for (size_t slot = 0; slot < rounds[s].open.size(); ++slot)
              rounds[s].open[slot] = rounds[s].open[slot] && look.open_slots[s][slot];
      }
    }
    if (!go_on) break;
    if (options.until_decided && !plan.looks.empty())
      plan_move_out(&plan, run, options.max_runs, pace_s, options.budget_s - spent, out, err, &failures);
    end = plan.looks.empty() ? end : plan.looks.back();
  }
  if (private_end()) {
    states.pop_back();
    with_private = false;
    runs_against_drop_private(&against);
  }

  // The cores' line transfers around the traced runs, which they explain: none without them.
  auto transfers = [&](const char* when, const char* name) {
    if (options.traces == 0) return true;
    TransfersKept kept = runs_transfers(when, name, limit_s, out, err);
    if (kept == TRANSFERS_KEPT_FAILED) failures.push_back(std::string("line transfers ") + when + " the traced runs");
    return stop_signal() == 0;
  };
  if (!transfers("before", series_transfers_before_name))
    return series_stopped("the line transfers before the traced runs", out, err);
  TracedOutcome traced = runs_traced(states, options.traces, out, err, limit_s);
  if (stop_signal() != 0)
    return series_stopped(traced.stopped_in.empty() ? "the traced runs" : traced.stopped_in, out, err);
  if (traced.failed > 0) failures.push_back("traced runs (" + std::to_string(traced.failed) + ")");
  if (traced.pairs_failed > 0) failures.push_back("pairs of cores (" + std::to_string(traced.pairs_failed) + ")");
  if (traced.lost) return series_end(failures, err);
  if (!transfers("after", series_transfers_after_name))
    return series_stopped("the line transfers after the traced runs", out, err);

  std::string private_part;
  if (with_private)
    private_part = std::string(", of the private ones in ") + series_dir_name + "/" + series_private_dir_name + "/";
  if (with_against)
    private_part += std::string(", of the build before in ") + series_dir_name + "/" + series_against_dir_name + "/";
  std::fprintf(out, "\n=== series: %s of each driver in %s/%s ===\n", count_text(runs, "run", "runs").c_str(),
               series_dir_name, private_part.c_str());
  std::fflush(out);
  return series_end(failures, err);
}
