/*
 * Reruns the programs of a series with tracing on, checks each trace against the run that made it,
 * and files it with the series. For each round and state it steps into the state's folder, builds
 * the plan from the lists kept there, makes the runs one after another, and steps back. Each
 * shared 2-thread parallel run is followed at once by a measurement of the cores it ran on, and
 * extra rounds of those runs alone may follow the full ones. One outcome gathers the counts from
 * all rounds, and its lost flag or a stop signal ends the loops early.
 */
#include "runs_traced.h"

#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <tuple>

#include "child_process.h"
#include "count_list.h"
#include "figure_text.h"
#include "per_thread.h"
#include "run_names.h"
#include "runs_lists.h"
#include "runs_transfers.h"
#include "series_files.h"
#include "stop_signals.h"
#include "trace_file.h"

namespace {

// The records' times are compared directly with these readings, so both must come from the
// monotonic clock, which processes of one machine share.
int64_t monotonic_ns() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

bool exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

// A program's own trace holds no run lines, and every record lies within the run.
bool own_trace_check(const Trace& trace, int64_t launch, int64_t exit, std::string* error) {
  if (!trace.command.empty() || trace.has_run) {
    *error = "its trace already has the command or launch lines that tv2runs adds";
    return false;
  }
  // Both bounds are inclusive: in a run from 1000 to 5000 ns a record from 1000 to 5000 passes,
  // and one beginning at 999 fails the whole trace. A trace without records passes.
  for (const TraceRecord& record : trace.records)
    if (record.begin_ns < launch || record.end_ns > exit) {
      *error = "record " + std::to_string(record.id) + " of its trace, " + std::to_string(record.begin_ns) + " to " +
               std::to_string(record.end_ns) + " ns, lies outside the run, " + std::to_string(launch) + " to " +
               std::to_string(exit) + " ns on the monotonic clock";
      return false;
    }
  return true;
}

// The name is wrapped in a string so that its text is compared, not the addresses of two character
// arrays.
bool two_thread_parallel(const TracedRun& run) {
  return run.threads == 2 && std::string(run.program) != sequential_name;
}

// One traced run from the current folder; false with *error saying what went wrong. The
// program writes its trace beside where it is kept; only a whole, checked trace is kept.
//
// After a kept trace of a 2-thread shared cell, the pair of cores its chunks ran on is measured
// at once (runs_transfers.h); *pair_error says why that failed, and the trace is kept all the same.
bool traced_run(const RunsState& state, const TracedRun& run, int round, int limit_s, std::string* error,
                std::string* pair_error) {
  // The process stands in the state's run folder here, so the path starts from series_dir, which
  // is given as seen from there.
  std::string traces = state.series_dir + "/" + series_traces_dir_name;
  const TraceName name = {state.name, run.program, run.n, run.threads, round, run.occurrence};
  std::string kept = series_trace_path(traces, name);
  // Swaps the ending, so a kept name x.txt gives x.raw in the same folder.
  std::string raw = kept.substr(0, kept.size() - std::strlen(".txt")) + ".raw";
  std::string command = std::string(run.path) + " " + std::to_string(run.first) + " " + std::to_string(run.second);
  ChildProcess child;
  child.program = run.path;
  child.args = {std::to_string(run.first), std::to_string(run.second), raw};
  child.label = "it";
  child.limit_s = limit_s;
  child.fork_exec = true;  // it ends with tv2runs, however tv2runs ends
  // A leftover raw file would pass for this run's trace in the check after the run, so it goes
  // first.
  std::remove(raw.c_str());

  // Read before the start and again after the end, so that the two times enclose whatever the
  // program records.
  int64_t launch = monotonic_ns();
  bool ok = child_process_run(child, error);
  int64_t exit = monotonic_ns();
  Trace trace;
  if (ok && !exists(raw)) {
    *error = "it wrote no trace to " + raw;
    ok = false;
  }
  // The order matters: the trace is checked as the program wrote it, before the command and launch
  // lines are added below, which the check would reject.
  ok = ok && trace_read(raw, &trace, error) && own_trace_check(trace, launch, exit, error);
  if (ok) {
    trace.command = command;
    trace.has_run = true;
    trace.launch_ns = launch;
    trace.exit_ns = exit;
    ok = trace_write(kept, trace, error);
  }
  // The raw file goes whether the run succeeded or not; after a success the kept copy holds its
  // content.
  std::remove(raw.c_str());
  if (!ok) {
    *error = command + ": " + *error;
    return false;
  }
  // From here on the trace is kept, so trouble goes to pair_error alone and the run still counts
  // as a success.
  if (state.name == state_shared && two_thread_parallel(run)) {
    const std::string pairs = state.series_dir + "/" + series_pairs_dir_name;
    // An earlier run of the series may have made the folder, so finding it there is no error.
    if (mkdir(pairs.c_str(), 0777) != 0 && errno != EEXIST)
      *pair_error = command + ": cannot make " + pairs + ": " + std::strerror(errno);
    else if (!runs_pair_transfers(trace, series_trace_path(pairs, name), limit_s, pair_error))
      *pair_error = command + ": " + *pair_error;
  }
  return true;
}

// One round of the state's traced runs, made in its folder; of its 2-thread parallel runs
// alone when pairs_only.
void traced_round(const RunsState& state, int round, int rounds, bool pairs_only, int limit_s, std::FILE* out,
                  std::FILE* err, TracedOutcome* outcome) {
  std::string where = (pairs_only ? "2-thread traced round " : "traced round ") + std::to_string(round) + " of " +
                      std::to_string(rounds) + ", " + state.name;
  // Flushing out first keeps the message behind the lines that led to it when both streams end in
  // the same place.
  auto fail = [&](const std::string& why) {
    std::fflush(out);
    std::fprintf(err, "tv2runs: %s: %s\n", where.c_str(), why.c_str());
    ++outcome->failed;
  };
  int home = -1;
  std::string error;
  if (!runs_state_enter(state, &home, &error)) return fail(error);
  // The copies the series keeps of the lists it ran with, so the traces belong to that series.
  std::vector<int32_t> iterations, threads;
  // keep_dir is named from the state's folder, so the lists can be read only after stepping in.
  if (runs_lists_read(state.keep_dir, &iterations, &threads, &error)) {
    std::vector<TracedRun> plan = traced_plan(iterations, threads);
    if (pairs_only) std::erase_if(plan, [](const TracedRun& run) { return !two_thread_parallel(run); });
    std::fprintf(out, "--- %s: %s ---\n", where.c_str(),
                 count_text(static_cast<int64_t>(plan.size()), "run", "runs").c_str());
    for (const TracedRun& run : plan) {
      if (stop_signal() != 0) break;  // a stop signal: nothing more starts
      std::fflush(out);
      std::string pair_error;
      if (traced_run(state, run, round, limit_s, &error, &pair_error)) {
        ++outcome->kept;
        if (!pair_error.empty() && stop_signal() == 0) {
          std::fflush(out);
          std::fprintf(err, "tv2runs: %s: %s\n", where.c_str(), pair_error.c_str());
          ++outcome->pairs_failed;
        }
      } else if (stop_signal() != 0)  // stopped, not failed: the signal was passed on to it
        outcome->stopped_in =
            where + ": " + run.path + " " + std::to_string(run.first) + " " + std::to_string(run.second);
      else
        fail(error);
    }
  } else {
    fail(error);
  }
  // Reached after unread lists and after a stop signal too, since the caller's paths hold only
  // from the home folder. If the way back fails, lost tells the callers to start nothing more.
  if (!runs_state_leave(home, &error)) {
    fail(error);
    outcome->lost = true;
  }
}

}  // namespace

// For each iteration count, one sequential run and then each variant at each thread count. With
// one iteration count, thread counts 1 and 2 and two variants, that is 1 + 2 * 2 = 5 runs.
std::vector<TracedRun> traced_plan(const std::vector<int32_t>& iterations, const std::vector<int32_t>& threads) {
  std::vector<TracedRun> plan;
  std::map<std::tuple<std::string, int32_t, int32_t>, int> seen;
  auto add = [&](const char* program, const char* path, int32_t n, int32_t t, int32_t first, int32_t second) {
    // The last field numbers repeats of the same program and counts from 0. Iteration counts 10,
    // 20, 10 give the sequential run of 10 occurrences 0 and 1, which keeps their trace names
    // apart within a round.
    plan.push_back({program, path, n, t, first, second, seen[{program, n, t}]++});
  };
  for (int32_t n : count_list_runs(iterations)) {
    add(sequential_name, sequential_program, n, 1, 1, n);
    for (int32_t t : count_list_runs(threads)) {
      int32_t per = per_thread(n, t);
      for (const RunVariant& variant : run_variants) add(variant.name, variant.parallel_program, n, t, t, per);
    }
  }
  return plan;
}

TracedOutcome runs_traced(const std::vector<RunsState>& states, int rounds, std::FILE* out, std::FILE* err,
                          int limit_s) {
  TracedOutcome outcome;
  std::string dir = std::string(series_dir_name) + "/" + series_traces_dir_name;
  // With no rounds asked for, not even the folder is made, and the 2-thread rounds are left out as
  // well.
  if (rounds == 0) {
    std::fprintf(out, "\n=== traced runs: none (--traces 0) ===\n");
    return outcome;
  }
  std::string names;
  for (const RunsState& state : states) names += (names.empty() ? "" : " and ") + state.name;
  const RunsState* shared = nullptr;
  for (const RunsState& state : states)
    if (state.name == state_shared) shared = &state;
  // Only where the shared lists run 2 threads: the copies kept with the series say so.
  std::vector<int32_t> iterations, threads;
  std::string unread;
  // Unreadable lists only rule out the extra rounds here; the message is dropped because
  // traced_round reads the same lists and reports the failure.
  if (shared && !runs_lists_read(shared->keep_dir, &iterations, &threads, &unread)) shared = nullptr;
  const bool two =
      shared && std::find(threads.begin(), threads.end(), 2) != threads.end() &&
      std::find_if(iterations.begin(), iterations.end(), [](int32_t n) { return n > 0; }) != iterations.end();
  // Never below rounds. Were the least 5, 2 rounds would grow to 5 and 7 would stay 7.
  const int pair_rounds = two && rounds < traced_pair_runs_least ? traced_pair_runs_least : rounds;
  std::string again;
  if (pair_rounds > rounds)
    again = ", then the shared 2-thread runs alone up to " + count_text(pair_rounds, "round", "rounds") +
            " (their pairs of cores)";
  std::fprintf(out, "\n=== traced runs, not timed: %s of every program run the drivers made, %s%s, into %s/ ===\n",
               count_text(rounds, "round", "rounds").c_str(), names.c_str(), again.c_str(), dir.c_str());
  // Unlike the pairs folder, this one must be new: if it already exists, that counts as a failure
  // and no traced run starts.
  if (mkdir(dir.c_str(), 0777) != 0) {
    std::fflush(out);
    std::fprintf(err, "tv2runs: traced runs: cannot make %s: %s\n", dir.c_str(), std::strerror(errno));
    ++outcome.failed;
    return outcome;
  }
  for (int round = 1; round <= rounds && !outcome.lost && stop_signal() == 0; ++round)
    for (const RunsState& state : states) {
      if (stop_signal() != 0) break;
      traced_round(state, round, rounds, false, limit_s, out, err, &outcome);
      // Without the way back, the next state's relative paths would start from the wrong folder.
      if (outcome.lost) break;
    }
  // Numbering goes on after the full rounds, so these traces get names of their own. The loop runs
  // only when pair_rounds exceeds rounds, which needs shared to be set, so the dereference holds.
  for (int round = rounds + 1; round <= pair_rounds && !outcome.lost && stop_signal() == 0; ++round)
    traced_round(*shared, round, pair_rounds, true, limit_s, out, err, &outcome);
  std::string pairs;
  if (outcome.pairs_failed > 0)
    pairs = "; the cores of " + count_text(outcome.pairs_failed, "run", "runs") + " could not be measured";
  std::fprintf(out, "=== traced runs: %d kept in %s/, %d failed%s ===\n", outcome.kept, dir.c_str(), outcome.failed,
               pairs.c_str());
  return outcome;
}
