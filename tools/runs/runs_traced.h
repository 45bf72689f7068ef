// Traced runs, after every timed run and apart from them: each program run that the drivers
// make, run once more with a trace file (`dry 1 n FILE`, `dry t per FILE`), so a trace never
// weighs on a timed rate. Each trace is kept in runs/traces/ with the run's command and the
// monotonic clock read just before its launch and once it ended (trace_file.h); after a 2-thread
// shared cell's, the pair of cores its chunks ran on is measured at once into runs/pairs/.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "runs_state.h"

// One traced run as its driver would make it.
struct TracedRun {
  const char* program;  // sequential_name or a variant's name, as in the trace's file name
  const char* path;     // the program as the drivers start it, e.g. "../vorna2tm2/dry"
  int32_t n;            // the pass's total iterations
  int32_t threads;      // 1 for seq
  int32_t first;        // its arguments: 1 n, or threads per
  int32_t second;
  int occurrence;  // runs of the same program, n and threads before it in the plan
};

// The runs of one round, in the driver's order: per pass (an iteration count equal to the
// one before it is skipped) the sequential program, then per thread count of the pass (a
// count equal to the one before it skipped) tm2 and tm1 with the driver's iterations per
// thread. A count that the lists repeat apart gives runs of the same program, n and threads,
// told apart by their occurrence, as the report numbers its cells.
std::vector<TracedRun> traced_plan(const std::vector<int32_t>& iterations, const std::vector<int32_t>& threads);

struct TracedOutcome {
  int kept = 0;
  int failed = 0;          // each named on err
  int pairs_failed = 0;    // kept runs whose pair of cores could not be measured after them, each named on err
  bool lost = false;       // tv2runs could not come back to its folder and must stop
  std::string stopped_in;  // after a stop signal, the run it stopped ("traced round 1 of 2, shared: <command>")
};

// A 2-thread shared cell's runs fall on fast or slow pairs of cores, which one traced run of it
// cannot show: past the rounds, its runs are traced again until it has this many, each with its
// pair measured after it.
inline constexpr int traced_pair_runs_least = 5;

// rounds rounds of every state's traced runs (round by round, the states in order),
// each state's runs made from its own folder after the copies of its lists kept with its
// series members (runs/, runs/private/), under a heading that says they are not timed; then,
// while fewer than traced_pair_runs_least, rounds of the shared 2-thread runs alone. A
// traced run past limit_s seconds (when not 0) is stopped and failed. After a stop signal
// nothing more starts, no heading is printed for what does not, and the run it stopped is
// not counted as failed.
TracedOutcome runs_traced(const std::vector<RunsState>& states, int rounds, std::FILE* out, std::FILE* err,
                          int limit_s = 0);
