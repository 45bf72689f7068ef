// The report's model as data: its cells with their figures and verdicts, the passes of each
// state that place them, and the whole report (report_model.h builds it).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "cell_figures.h"
#include "look_plan_file.h"
#include "ratio_rule.h"
#include "report_input.h"
#include "time_explained.h"

// A cell against another, as the report decided it: the interval of the ratio and its answer.
struct CellVerdict {
  bool compared = false;
  int other = -1;  // the cell compared against: tm1's in model.cells, or the baseline's in model.baseline_cells
  RatioCell decided;
};

// The machine's ceiling held against a private parallel cell: T separate processes of the
// private sequential program with the cell's iterations per thread, started together and timed
// until the last ended, T being the cell's threads, or the cores the series could use past them.
struct CellCeiling {
  bool has = false;            // the series measured it
  int32_t threads = 0;         // T, the processes
  std::vector<int64_t> rates;  // one per round that measured it, 0 for a failed one
  CellFigures figures;
  // Its median over the median of the cell's sequential runs, the base of the cell's own
  // speedup; 0 unless both measured something.
  double speedup = 0;
  // The cell's median rate over the ceiling's, so its speedup over the ceiling's: what the
  // runtime reaches of what the machine gives; 0 unless both measured something.
  double share = 0;
  // Its median over the median of the pass's private sequential runs, both drivers' together:
  // one ceiling for both runtimes, as the chart draws it; 0 unless both measured something.
  double both_speedup = 0;
};

struct ModelCell {
  CellKey key;
  size_t pass = 0;             // the pass in its state's passes
  size_t slot = 0;             // its place in the thread list; 0 for the sequential run
  std::vector<int64_t> rates;  // one per run, 0 for a failed run
  CellFigures figures;
  double seq_median = 0;  // of its variant's sequential run in the same pass: the speedup's base
  bool traced = false;    // a parallel cell whose traced runs give where its time goes
  Explained explained;
  int seq_rounds = 0;    // traced runs of the sequential program behind its work figures
  CellVerdict runtime;   // on tm2's parallel cells: against tm1's at the same place
  CellVerdict baseline;  // against the baseline's cell of the same key
  CellCeiling ceiling;   // on the private state's parallel cells, where the series measured it
};

// One pass of a state: its cells, by variant (ReportModel::variants) and place.
struct PassModel {
  int32_t n = 0;
  std::vector<int> seq;               // [variant]: its sequential cell, -1 when it has none
  std::vector<std::vector<int>> par;  // [variant][slot]
};

struct StateModel {
  std::string name;                              // state_shared or state_private
  bool present = false;                          // its series was read and can be reported
  int runs = 0;                                  // K
  std::string dir;                               // where its series was read from
  std::vector<int32_t> iterations, thread_list;  // the lists as read
  std::vector<int32_t> threads;                  // the parallel runs of every pass, in run order
  std::vector<bool> variant_present;             // [variant]: some run of it in this state's series
  std::vector<PassModel> passes;
};

struct ReportModel {
  std::string run_dir, machine, date;
  bool in_series = false;
  std::vector<std::string> variants;  // the tables' order: tm1, then tm2
  StateModel shared, priv;
  // The private series ran the shared series' lists: its rows sit under the shared ones.
  // Otherwise each of its passes is shown under a heading of its own.
  bool private_beside = false;
  bool has_ceiling = false;  // some private cell has a ceiling
  int ceiling_rounds = 0;    // the rounds whose measurements were read
  int ceiling_cores = 0;     // the cores the series could use: past them, the ceiling of that many
  std::string ceiling_dir;   // where its files were read from
  bool has_startup = false;
  StartupFigures startup;
  int32_t startup_n = 0;         // the pass with the fewest iterations above 0, 0 when none
  double startup_run_ms = 0;     // its sequential run's median time, 0 when nothing measured it
  std::vector<ModelCell> cells;  // every cell, in the exports' order: shared, then private
  bool private_traced = false;   // some private cell has traced figures
  std::map<int32_t, std::vector<TraceName>> traces_left_out;  // by n, traced runs whose traces could not be used
  bool has_baseline = false;
  std::string baseline_path, baseline_machine, baseline_date;
  int baseline_runs = 0;
  std::vector<ModelCell> baseline_cells;
  LookPlan plan;       // the looks the series was made under, and the margin of "the same"
  RatioFamily family;  // what every answer of the report stands on
};
