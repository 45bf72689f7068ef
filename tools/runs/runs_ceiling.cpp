/*
 * Measures how fast separate sequential processes run together, once per round for each entry of a
 * plan. runs_ceiling_round enters the state's folder, times each group of processes, writes the
 * rates as the round's ceiling file and goes back. Failures are gathered into one message, so that
 * one bad measurement does not cost the others.
 */
#include "runs_ceiling.h"

#include <algorithm>
#include <cinttypes>

#include "ceiling_file.h"
#include "child_process.h"
#include "run_names.h"
#include "series_files.h"
#include "stop_signals.h"

namespace {

// Iterations over seconds, truncated as the driver truncates its rates; a time of 0 counts as
// the clock's microsecond.
int64_t rate_of(int64_t iterations, double seconds) {
  // For example, 1000 iterations in 0.3 seconds give 3333.
  return static_cast<int64_t>(static_cast<double>(iterations) / std::max(seconds, 1e-6));
}

// One measurement from the current folder; false with *error when it failed.
bool ceiling_measure(const CeilingRun& measure, int limit_s, int64_t* rate, std::string* error) {
  ChildProcess child;
  child.program = sequential_program;
  child.args = {"1", std::to_string(measure.each)};
  child.label = std::to_string(measure.threads) + " x " + sequential_program + " 1 " + std::to_string(measure.each);
  child.limit_s = limit_s;
  child.fork_exec = true;  // it ends with tv2runs, however tv2runs ends
  double seconds = 0;
  *rate = 0;
  // On failure *rate stays 0, the value the round keeps. The product is widened first, since 8
  // processes of 500000000 iterations make 4000000000, too many for 32 bits.
  if (!child_process_run_together(child, measure.threads, &seconds, error)) return false;
  *rate = rate_of(int64_t{measure.threads} * measure.each, seconds);
  return true;
}

}  // namespace

bool runs_ceiling_round(const RunsState& state, const std::vector<CeilingRun>& plan, int cores, int run, int runs,
                        int limit_s, std::FILE* out, bool* lost, std::string* error) {
  if (out) {
    std::string of = runs > 0 ? " of " + std::to_string(runs) : "";
    std::fprintf(out, "\n=== run %d%s: ceiling, T separate %s at once, in %s ===\n", run, of.c_str(),
                 sequential_program, state.run_dir.c_str());
    std::fprintf(out, "Iterations    Threads   Iterations/Thread Dhrystones/Sec\n");
    std::fflush(out);
  }
  int home = -1;
  // Nothing has been measured yet, so a failure here returns at once and writes no file.
  if (!runs_state_enter(state, &home, error)) return false;
  CeilingRound round;
  round.cores = cores;
  std::string failures;
  for (const CeilingRun& measure : plan) {
    if (stop_signal() != 0) break;
    int64_t rate = 0;
    std::string why;
    bool ok = ceiling_measure(measure, limit_s, &rate, &why);
    // A measurement a stop signal ended is no measurement: it is not kept.
    if (!ok && stop_signal() != 0) break;
    if (out) {
      std::fprintf(out, "%10" PRId32 " %10" PRId32 " %19" PRId32 " %10" PRId64 "\n", measure.n, measure.threads,
                   measure.each, rate);
      std::fflush(out);
    }
    // A failed measurement still gets its line, so the lines stay in the plan's order.
    if (!ok) failures += (failures.empty() ? "" : "; ") + why;
    round.lines.push_back({measure.n, measure.threads, measure.each, rate});
  }
  std::string keep_error;
  bool kept = ceiling_write(series_ceiling_path(state.keep_dir, run), round, &keep_error);
  if (!kept) failures += (failures.empty() ? "" : "; ") + keep_error;
  std::string back_error;
  // Going back is tried even after failures, since the caller's relative paths depend on it.
  if (!runs_state_leave(home, &back_error)) {
    failures += (failures.empty() ? "" : "; ") + back_error;
    *lost = true;
  }
  if (failures.empty()) return true;
  *error = failures;
  return false;
}
