// What a report found, as a record the findings of every output are written from: the cells
// with a verdict grouped by what they say, the shared state's cells against the sequential run
// and what their traced runs cost, and how far the private state gets. Every figure here is one
// of the model's; the outputs word it with the tables' own rounding.
#pragma once

#include <string>
#include <vector>

#include "report_model.h"
#include "verdict_reading.h"

// Cells whose verdicts say the same thing.
struct FindingGroup {
  VerdictGroup group = GROUP_NOTHING;
  std::vector<int> cells;    // in model.cells; for a verdict of faster or slower, the largest change first
  double low = 0, high = 0;  // the range of their ratios (0 for nothing to compare)
  double interval_low = 0, interval_high = 0;  // the reach of their intervals, 0 where none was bounded
};

// The shared state's parallel cells of 2 threads or more, against their sequential run.
struct SharedBound {
  size_t cells = 0;          // with a speedup
  size_t slower = 0;         // of them, with a speedup under 1 as the tables round it
  double low = 0, high = 0;  // the speedups of the slower ones, or of all when none is slower
  size_t traced = 0;         // of those, with work figures from traced runs
  double work_low = 0, work_high = 0;
};

// How close the runtimes come to the machine's ceiling in one private pass: each variant's
// cells with a share of the ceiling, by thread count, up to the cores and past them.
struct CeilingReach {
  int32_t n = 0;  // the pass's iterations
  struct Runtime {
    std::string variant;
    std::vector<int> within;  // in model.cells: threads up to the cores, each count once, fewest first
    std::vector<int> past;    // past the cores, held against the ceiling of the cores
  };
  std::vector<Runtime> runtimes;  // those with a share somewhere, in the tables' order
};

// A runtime comes near the ceiling where its share, as the tables round it, is at least this.
inline constexpr double ceiling_near_share = 0.9;

struct ReportFindings {
  size_t runtime_cells = 0;  // tm2's cells compared with tm1's
  std::vector<FindingGroup> runtime;
  size_t baseline_cells = 0;  // cells compared with the baseline's
  std::vector<FindingGroup> baseline;
  SharedBound shared;
  std::vector<int> private_best;      // per variant, its private parallel cell of the highest speedup
  std::vector<CeilingReach> ceiling;  // per private pass with a ceiling
};

// A ratio as the tables print it, to three decimals: what a finding's threshold is held against.
double table_figure(double value);

// The groups come in the order faster, slower, the same, not decided, too few runs for an
// interval, the ratio alone, nothing to compare; a group without cells is left out.
ReportFindings report_findings(const ReportModel& model);
