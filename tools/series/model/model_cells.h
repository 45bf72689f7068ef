// The report's model as data: its cells with their figures and verdicts, the passes of each
// state that place them, and the whole report (report_model.h builds it).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "cell_figures.h"
#include "deciding_runs.h"
#include "line_transfers.h"
#include "look_plan_file.h"
#include "machine_file.h"
#include "ratio_rule.h"
#include "report_input.h"
#include "time_explained.h"

// What a verdict says, as the findings group cells by it.
enum VerdictGroup {
  GROUP_FASTER,      // the first side faster: the interval lies above 1 (beyond any minimum change)
  GROUP_SLOWER,      // the first side slower
  GROUP_SAME,        // the same within the margin
  GROUP_OPEN,        // not decided: the interval reaches across 1 or the margin
  GROUP_TOO_FEW,     // not decided: too few runs for an interval of this cell
  GROUP_RATIO_ONLY,  // the report (or its section) bounds no interval: the ratio alone
  GROUP_NOTHING,     // a side has no run that measured something
};

// A verdict as every output reads it, from the two cells' figures and the decided ratio.
struct VerdictReading {
  VerdictGroup group = GROUP_NOTHING;
  double ratio = 0;          // the first side's median over the other's; 0 without both
  double low = 0, high = 0;  // the interval, 0 where none was bounded
};

// How two cells' iterations compare in their traced runs.
enum WorkWay {
  WORK_WAY_ALIKE,     // within 5% of each other
  WORK_WAY_COSTLIER,  // the first side's cost more
  WORK_WAY_CHEAPER,
};

// What the traced runs of a tm2 cell and of the tm1 cell it was compared with say of its verdict.
struct VerdictReason {
  bool has = false;                 // both sides have work figures
  double busy = 0, other_busy = 0;  // cores busy
  WorkWay work = WORK_WAY_ALIKE;
  double work_ratio = 0;  // work per iteration, the costlier side's over the cheaper's
  // A verdict of faster or slower whose traced speed-ups (cores busy / work per iteration) are
  // not at least 5% apart its way: it comes from the timed runs, and the traced figures are not
  // its cause.
  bool unshown = false;
};

// A cell against another, as the report decided it: the interval of the ratio and its answer.
struct CellVerdict {
  bool compared = false;
  int other = -1;  // the cell compared against: tm1's in model.cells, or the baseline's in model.baseline_cells
  RatioCell decided;
  VerdictReading reading;  // its group as far as its part of the report bounds intervals
  VerdictReason reason;    // of a tm2 cell against tm1's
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
  double speedup = 0;     // a parallel cell's median over seq_median; 0 unless both measured
  double efficiency = 0;  // its speedup over its threads; 0 without a speedup
  bool traced = false;    // a parallel cell whose traced runs give where its time goes
  Explained explained;
  int seq_rounds = 0;            // traced runs of the sequential program behind its work figures
  double seq_waiting_share = 0;  // of their loop time, waiting for a core
  CellVerdict runtime;           // on tm2's parallel cells: against tm1's at the same place
  CellVerdict baseline;          // against the baseline's cell of the same key
  CellVerdict before;            // on parallel cells: now against the build before's cell of the same key, same rounds
  CellCeiling ceiling;           // on the private state's parallel cells, where the series measured it
};

// One pass of a state: its cells, by variant (ReportModel::variants) and place.
struct PassModel {
  int32_t n = 0;
  std::vector<int> seq;               // [variant]: its sequential cell, -1 when it has none
  std::vector<std::vector<int>> par;  // [variant][slot]
};

// The parallel places of a state's passes (threads > 0), in the two orders the outputs show
// them: as the list has them, and fewest threads first. A count the list repeats ("4 1 4")
// keeps each of its places, in list order among equals: each is a cell of its own. Where a
// table shows each count once, it is at the count's first place.
struct PassSlots {
  std::vector<size_t> listed;
  std::vector<size_t> by_threads;
  std::vector<size_t> each_count;  // the first place of each count, in list order
};

struct StateModel {
  std::string name;                              // state_shared or state_private
  bool present = false;                          // its series was read and can be reported
  int runs = 0;                                  // K
  bool shuffled = false;                         // its rounds ran in shuffled orders
  std::vector<bool> slots_left;                  // per slot: its count left the rounds
  std::string dir;                               // where its series was read from
  std::vector<int32_t> iterations, thread_list;  // the lists as read
  std::vector<int32_t> threads;                  // the parallel runs of every pass, in run order
  PassSlots slots;                               // of threads (pass_slots)
  std::vector<bool> variant_present;             // [variant]: some run of it in this state's series
  std::vector<PassModel> passes;
};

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
    std::vector<int> within;  // in model.cells: threads up to the cores, fewest first (PassSlots::by_threads)
    std::vector<int> past;    // past the cores, held against the ceiling of the cores
    std::vector<int> below;   // of within, those under ceiling_near_share as the tables round it
  };
  std::vector<Runtime> runtimes;  // those with a share somewhere, in the tables' order
  // The thread counts, fewest first, of the pass's parallel cells that no round of the ceiling
  // measured: they are held against nothing, and the findings say so.
  std::vector<int32_t> unmeasured;
};

// A runtime comes near the ceiling where its share, as the tables round it, is at least this.
inline constexpr double ceiling_near_share = 0.9;

// The cells of the groups that call no difference (the same, not decided, too few runs).
struct UndecidedSpan {
  size_t cells = 0;
  size_t kinds = 0;          // of those groups, how many have cells
  double low = 0, high = 0;  // the range of their ratios
};

// One variant's cells now against the build before, run in the same rounds.
struct BeforeFinding {
  std::string variant;
  size_t cells = 0;  // compared
  std::vector<FindingGroup> groups;
  UndecidedSpan undecided;
};

// The shared cells of one transfer regime, for the findings.
struct RegimeSpan {
  TransferRegime regime = TRANSFER_REGIME_NONE;
  std::vector<int> cells;  // in model.cells, fewest threads first
  int32_t least_threads = 0, most_threads = 0;
  double least_transfers = 0, most_transfers = 0;  // per iteration
};

// The 2-thread traced runs on pairs of one kind, for the findings: which runs, on what one-way
// times, what an iteration cost them and what their pairs predict of it.
struct PairsFound {
  std::vector<size_t> runs;  // in LineTransfers::pair_runs, in their order
  double least_ns = 0, most_ns = 0;
  double least_work = 0, most_work = 0;
  size_t predicted = 0;  // of runs, those with a prediction
  double least_predicted = 0, most_predicted = 0;
};

// What the line transfers found: nothing (has false) unless a matrix was measured.
struct TransfersFound {
  bool has = false;
  std::vector<RegimeSpan> regimes;  // pair, serialised, neither: those with cells
  bool two_kinds = false;           // the pairs split into fast and slow
  PairsFound fast, slow;            // of the 2-thread runs that ran at once; all in slow in one kind
  PairsFound apart;                 // of the 2-thread runs whose chunks did not run at once
};

struct ReportFindings {
  bool nothing = false;      // the results hold no passes: nothing was measured
  size_t runtime_cells = 0;  // tm2's cells compared with tm1's
  std::vector<FindingGroup> runtime;
  UndecidedSpan runtime_undecided;
  // What would decide the open ones: a series of them alone, and about how long it takes.
  DecidingSeries runtime_deciding;
  double runtime_deciding_seconds = 0;
  size_t baseline_cells = 0;  // cells compared with the baseline's
  std::vector<FindingGroup> baseline;
  UndecidedSpan baseline_undecided;
  std::vector<BeforeFinding> before;  // tm2, then tm1: those with a cell compared
  SharedBound shared;
  std::vector<int> private_best;      // per variant, its private parallel cell of the highest speedup
  std::vector<CeilingReach> ceiling;  // per private pass with a ceiling
  TransfersFound transfers;
};

struct ReportModel {
  std::string run_dir, machine, date;
  bool has_machine = false;  // the series kept the machine it ran on, which machine names
  Machine series_machine;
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
  double startup_percent = 0;    // the sequential start-up's part of that run, 0 without it
  std::vector<ModelCell> cells;  // every cell, in the exports' order: shared, then private
  bool private_traced = false;   // some private cell has traced figures
  std::map<int32_t, std::vector<TraceName>> traces_left_out;  // by n, traced runs whose traces could not be used
  bool has_baseline = false;
  std::string baseline_path, baseline_machine, baseline_date;
  bool baseline_has_machine = false;  // the baseline's series kept its machine
  Machine baseline_series_machine;
  // Both series kept their machines, and they differ (cores usable, CPU, compiler or flags):
  // every cell moved by the machine, so none is called faster or slower against it.
  bool baseline_other_machine = false;
  int baseline_runs = 0;
  std::vector<ModelCell> baseline_cells;
  // The build before, run in the same rounds (tv2runs --against): its states' series and cells,
  // by the same keys as ours.
  bool has_before = false;
  std::string before_dir;  // where its series was read from
  StateModel before_shared, before_priv;
  std::vector<ModelCell> before_cells;
  LookPlan plan;                   // the looks the series was made under, and the margin asked for
  RatioFamily family;              // what every answer of the report stands on, with the margin of "the same"
  bool verdicts = false;           // some interval of the report is bounded: else its lines give the ratios alone
  bool baseline_verdicts = false;  // some interval against the baseline is bounded
  bool before_verdicts = false;    // some interval now against before is bounded
  ReportFindings findings;         // decided with the verdicts
  LineTransfers transfers;         // the cores' line transfers, where the series measured them
};
