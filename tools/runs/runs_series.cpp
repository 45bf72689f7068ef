#include "runs_series.h"

#include <chrono>
#include <string>
#include <vector>

#include "child_process.h"
#include "cpu_count.h"
#include "figure_text.h"
#include "machine_line.h"
#include "run_names.h"
#include "runs_ceiling.h"
#include "runs_folder.h"
#include "runs_lists.h"
#include "runs_looks.h"
#include "runs_private.h"
#include "runs_state.h"
#include "runs_traced.h"
#include "series_files.h"
#include "startup_time.h"
#include "stop_signals.h"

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

// One driver run under its heading, in the state's folder; false with *error saying what
// went wrong. *lost is set when tv2runs could not come back to its own folder.
bool driver_run(const RunsState& state, const std::string& variant, const std::string& driver, int run, int runs,
                int limit_s, std::FILE* out, bool* lost, std::string* error) {
  std::fprintf(out, "\n=== run %d of %d: %s%s ===\n", run, runs, state_prefix(state).c_str(), driver.c_str());
  // Our heading must come before anything the driver writes to the same stream.
  std::fflush(out);
  int home = -1;
  if (!runs_state_enter(state, &home, error)) return false;
  bool ok = runs_results_hold(state.keep_dir, variant, error);
  if (ok) {
    ChildProcess child;
    child.program = "./" + driver;
    child.limit_s = limit_s;
    child.fork_exec = true;  // it ends with tv2runs, however tv2runs ends
    ok = child_process_run(child, error);
    std::string keep_error;
    if (!runs_results_keep(state.keep_dir, variant, run, &keep_error)) {
      *error = ok ? keep_error : *error + "; " + keep_error;
      ok = false;
    }
  }
  std::string back_error;
  if (!runs_state_leave(home, &back_error)) {
    *error = ok ? back_error : *error + "; " + back_error;
    *lost = true;
    return false;
  }
  return ok;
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

// After a round at a look of the plan: the series so far decided, and whether the rounds go on.
// They end when the look found every cell decided or was the last, when the series cannot be
// read (a failure), or when the rounds to the next look would not fit the budget at the pace
// of those so far. Between looks the rounds always go on: only a look can decide.
bool look_after(const LookPlan& plan, int run, int budget_s, std::chrono::steady_clock::time_point rounds_start,
                std::FILE* out, std::FILE* err, std::vector<std::string>* failures) {
  if (!plan_is_look(plan, run)) return true;
  RunsLook look;
  std::string error;
  if (!runs_look(plan, run, &look, &error)) {
    failure_say("the look after " + count_text(run, "run", "runs"), error, out, err, failures);
    return false;
  }
  std::fprintf(out, "\n--- %s ---\n", look.line.c_str());
  if (look.step == LOOK_STEP_DECIDED) {
    std::fprintf(out, "--- every cell decided: the series ends at %s of each driver ---\n",
                 count_text(run, "run", "runs").c_str());
    return false;
  }
  if (look.step == LOOK_STEP_LAST) {
    std::fprintf(out, "--- the plan's last look: the series ends at %s of each driver ---\n",
                 count_text(run, "run", "runs").c_str());
    return false;
  }
  const int next = plan_next_look(plan, run);
  const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - rounds_start).count();
  const double needed = plan_seconds_to(next, run, spent);
  if (spent + needed > budget_s) {
    std::fprintf(out,
                 "--- the budget of %d s ends the series at %s of each driver: the next look, at %d, would need "
                 "about %s s more after %s s ---\n",
                 budget_s, count_text(run, "run", "runs").c_str(), next, fixed_text(needed, 0).c_str(),
                 fixed_text(spent, 0).c_str());
    return false;
  }
  std::fflush(out);
  return true;
}

}  // namespace

int runs_series(const RunsOptions& options, std::FILE* out, std::FILE* err) {
  const int limit_s = options.limit_s;
  std::string error;
  if (!runs_folder_start(&error)) {
    std::fprintf(err, "tv2runs: %s\n", error.c_str());
    return 1;
  }
  // Until decided, the plan is fixed and kept before the first look, as the report reads it.
  LookPlan plan;
  if (options.until_decided && (!plan_make(options.runs, options.max_runs, options.margin_percent, &plan, &error) ||
                                !looks_write(std::string(series_dir_name) + "/" + looks_file_name, plan, &error))) {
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
  // The machine's ceiling for the private cells, after the private lists the series keeps.
  const int cores = cpus_usable();
  std::vector<CeilingRun> ceiling;
  if (with_private) {
    std::vector<int32_t> iterations, threads;
    if (runs_lists_read(private_state.keep_dir, &iterations, &threads, &error))
      ceiling = ceiling_plan(iterations, threads, cores);
    else
      failure_say("ceiling", error, out, err, &failures);
    if (!ceiling.empty())
      std::fprintf(out,
                   "ceiling: %s in each round after private tm2: T separate %s at once per private cell, up to "
                   "the %d cores this series may use\n",
                   count_text(static_cast<int64_t>(ceiling.size()), "measurement", "measurements").c_str(),
                   sequential_program, cores);
  }

  for (const RunsState& state : states) {
    if (!startup_keep(state, out, &error)) failure_say(state_prefix(state) + "start-up", error, out, err, &failures);
    if (stop_signal() != 0) {
      private_end();
      return series_stopped("the " + state_prefix(state) + "start-up", out, err);
    }
  }
  // Each round: shared tm2, private tm2, the ceiling, shared tm1, private tm1.
  const int most = options.until_decided ? options.max_runs : options.runs;
  const auto rounds_start = std::chrono::steady_clock::now();
  int runs = 0;
  for (int run = 1; run <= most; ++run) {
    for (const RunVariant& variant : run_variants) {
      for (const RunsState& state : states) {
        bool lost = false;
        std::string what =
            "run " + std::to_string(run) + " of " + std::to_string(most) + ": " + state_prefix(state) + variant.driver;
        if (!driver_run(state, variant.name, variant.driver, run, most, limit_s, out, &lost, &error))
          failure_say(what, error, out, err, &failures);
        if (lost || stop_signal() != 0) private_end();
        if (lost) return series_end(failures, err);
        if (stop_signal() != 0) return series_stopped(what, out, err);
      }
      if (ceiling.empty() || std::string(variant.name) != run_variants[0].name) continue;
      bool lost = false;
      std::string what = "run " + std::to_string(run) + " of " + std::to_string(most) + ": ceiling";
      if (!runs_ceiling_round(private_state, ceiling, cores, run, most, limit_s, out, &lost, &error))
        failure_say(what, error, out, err, &failures);
      if (lost || stop_signal() != 0) private_end();
      if (lost) return series_end(failures, err);
      if (stop_signal() != 0) return series_stopped(what, out, err);
    }
    runs = run;
    if (options.until_decided && run >= options.runs &&
        !look_after(plan, run, options.budget_s, rounds_start, out, err, &failures))
      break;
  }
  if (private_end()) {
    states.pop_back();
    with_private = false;
  }

  TracedOutcome traced = runs_traced(states, options.traces, out, err, limit_s);
  if (stop_signal() != 0)
    return series_stopped(traced.stopped_in.empty() ? "the traced runs" : traced.stopped_in, out, err);
  if (traced.failed > 0) failures.push_back("traced runs (" + std::to_string(traced.failed) + ")");
  if (traced.lost) return series_end(failures, err);

  std::string private_part;
  if (with_private)
    private_part = std::string(", of the private ones in ") + series_dir_name + "/" + series_private_dir_name + "/";
  std::fprintf(out, "\n=== series: %s of each driver in %s/%s ===\n", count_text(runs, "run", "runs").c_str(),
               series_dir_name, private_part.c_str());
  std::fflush(out);
  return series_end(failures, err);
}
