// The traced runs of a round are the program runs the drivers make, in their order.
#include <gtest/gtest.h>

#include "runs_traced.h"

namespace {

// "<program> <n> <threads>: <path> <first> <second>" per run, "<program> <n> <threads> #<occurrence>: ..." for
// a run that repeats an earlier one's program, n and threads.
std::vector<std::string> described(const std::vector<TracedRun>& plan) {
  std::vector<std::string> lines;
  for (const TracedRun& run : plan)
    lines.push_back(std::string(run.program) + " " + std::to_string(run.n) + " " + std::to_string(run.threads) +
                    (run.occurrence == 0 ? "" : " #" + std::to_string(run.occurrence)) + ": " + run.path + " " +
                    std::to_string(run.first) + " " + std::to_string(run.second));
  return lines;
}

struct PlanCase {
  const char* name;
  std::vector<int32_t> iterations, threads;
  std::vector<std::string> runs;
};

TEST(TracedPlan, TheDriversRunsInTheirOrder) {
  const PlanCase cases[] = {
      {"one cell",
       {1000},
       {4},
       {"seq 1000 1: ../seq/dry 1 1000", "tm2 1000 4: ../vorna2tm2/dry 4 250", "tm1 1000 4: ../vorna2tm1/dry 4 250"}},
      {"repeats in a row are skipped, later ones are not",
       {1000, 1000, 300, 1000},
       {1, 4, 4, 1},
       // Runs that repeat an earlier one's program, n and threads count their occurrence over the whole plan,
       // later passes included, as the report numbers its cells.
       {"seq 1000 1: ../seq/dry 1 1000",          "tm2 1000 1: ../vorna2tm2/dry 1 1000",
        "tm1 1000 1: ../vorna2tm1/dry 1 1000",    "tm2 1000 4: ../vorna2tm2/dry 4 250",
        "tm1 1000 4: ../vorna2tm1/dry 4 250",     "tm2 1000 1 #1: ../vorna2tm2/dry 1 1000",
        "tm1 1000 1 #1: ../vorna2tm1/dry 1 1000", "seq 300 1: ../seq/dry 1 300",
        "tm2 300 1: ../vorna2tm2/dry 1 300",      "tm1 300 1: ../vorna2tm1/dry 1 300",
        "tm2 300 4: ../vorna2tm2/dry 4 75",       "tm1 300 4: ../vorna2tm1/dry 4 75",
        "tm2 300 1 #1: ../vorna2tm2/dry 1 300",   "tm1 300 1 #1: ../vorna2tm1/dry 1 300",
        "seq 1000 1 #1: ../seq/dry 1 1000",       "tm2 1000 1 #2: ../vorna2tm2/dry 1 1000",
        "tm1 1000 1 #2: ../vorna2tm1/dry 1 1000", "tm2 1000 4 #1: ../vorna2tm2/dry 4 250",
        "tm1 1000 4 #1: ../vorna2tm1/dry 4 250",  "tm2 1000 1 #3: ../vorna2tm2/dry 1 1000",
        "tm1 1000 1 #3: ../vorna2tm1/dry 1 1000"}},
      // The driver's single-precision quotient, not the integer one (33333333).
      {"iterations per thread as the driver gives them",
       {100000000},
       {3},
       {"seq 100000000 1: ../seq/dry 1 100000000", "tm2 100000000 3: ../vorna2tm2/dry 3 33333334",
        "tm1 100000000 3: ../vorna2tm1/dry 3 33333334"}},
      {"more threads than iterations, and none",
       {10},
       {20, 0},
       {"seq 10 1: ../seq/dry 1 10", "tm2 10 20: ../vorna2tm2/dry 20 0", "tm1 10 20: ../vorna2tm1/dry 20 0",
        "tm2 10 0: ../vorna2tm2/dry 0 0", "tm1 10 0: ../vorna2tm1/dry 0 0"}},
      {"no thread list: the sequential runs only",
       {500, 0},
       {},
       {"seq 500 1: ../seq/dry 1 500", "seq 0 1: ../seq/dry 1 0"}},
      {"no iterations: nothing", {}, {1, 2}, {}},
  };
  for (const PlanCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(described(traced_plan(c.iterations, c.threads)), c.runs);
  }
}

}  // namespace
