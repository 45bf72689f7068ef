// The shared cells in the machine's own terms: the cache-line transfers between its cores that
// the traced work implies, at the one-way times tv2transfers measured around the traced runs.
//
//   work per iteration      = chunk CPU time per iteration / the sequential loop's CPU time per
//                             iteration (CPU against CPU: on a loaded machine the sequential
//                             loop's wall time also holds its waits for a core)
//   transfers per iteration = (work per iteration - 1) x the sequential iteration's CPU time
//                             / the one-way time between the cores the chunks ran on
//   machine-wide time per iteration = the runs' wall time / their iterations
//
// The one-way time of a run is the mean over the ordered pairs of the distinct cores its chunks
// began and ended on (one pair at 2 threads), of the mean of the matrices before and after it,
// or of its own pair measured right after it where tv2runs did so: a pair's time can move
// within a minute.
//
// A 2-thread run says what its pair costs only if its chunks ran at once: an iteration a chunk
// runs alone costs one sequential iteration, against 10 to 50 while the other runs, so what a
// run whose chunks took turns on a loaded machine cost depends on how long they did, on any
// pair. Such runs are "apart" (chunks_together.h) and leave the 2-thread figures and the
// prediction.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "transfers_file.h"

enum TransferRegime {
  TRANSFER_REGIME_NONE,        // not decided: the cell has no figures to decide it on
  TRANSFER_REGIME_PAIR,        // its chunks ran on one pair of cores, whose transfers explain its work
  TRANSFER_REGIME_SERIALISED,  // the machine-wide time per iteration is about one transfer
  TRANSFER_REGIME_NEITHER,     // line transfers do not set its pace
  TRANSFER_REGIME_APART,       // 2 threads, and no traced run's chunks ran at once: not measured
};

// Within this factor of one transfer, the machine-wide time per iteration is "about one": a
// shared machine stretches it with time the threads spend waiting for a core (2.3 to 3.1 from
// 8 threads on, in a main job at load 30).
inline constexpr double transfer_serialised_factor = 4.0;
// Fewer transfers per iteration than this, and the lines do not explain the work.
inline constexpr double transfer_least = 1.0;
// A prediction of a run's work per iteration this close to it, as a share of it, holds.
inline constexpr double transfer_prediction_margin = 0.25;
// A 2-thread run's chunks ran at once when they surely did for this share of their CPU time.
// Iterations run alone are cheap, so a little time alone takes many of them: at 0.99 a slow
// pair's 48 sequential iterations an iteration fall to 1 / (0.99 / 48 + 0.01) = 33, and below
// it the share, a lower bound, says too little of the run. Runs on a quiet machine reach 0.994.
inline constexpr double transfer_together_least = 0.99;
// Two one-way times this far apart or more, with none between, split the pairs into fast and slow.
inline constexpr double transfer_group_ratio = 1.5;
// Each group holds this many pairs at least, and 1% of them.
inline constexpr size_t transfer_group_least = 2;

struct CellTransfers {
  bool has = false;       // a shared parallel cell of 2 threads or more, traced, on measured cores
  double latency_ns = 0;  // the one-way time used: the mean over its runs (0: none was on two cores)
  double seq_ns = 0;      // the sequential loop's CPU time per iteration
  double work = 0;        // per iteration, from the runs used
  size_t runs = 0;        // traced runs on measured cores
  size_t apart = 0;       // of them, 2-thread runs whose chunks did not run at once: not used
  double transfers = 0;   // per iteration
  double machine_ns = 0;  // the machine-wide time per iteration
  double against = 0;     // machine_ns / latency_ns
  TransferRegime regime = TRANSFER_REGIME_NONE;
};

// One traced run of a shared 2-thread cell, on the pair its chunks ran on.
struct PairRun {
  size_t cell = 0;           // in model.cells
  int round = 0;             // of the traced runs
  std::vector<int> cores;    // distinct, ascending: two unless a chunk moved
  double latency_ns = 0;     // 0 when both chunks ran on one core: apart, with no pair
  bool right_after = false;  // its pair as measured right after it (runs/pairs/), not the matrix's
  bool fast = false;         // under LineTransfers::fast_below_ns
  double together = 0;       // chunks_together_share
  bool apart = false;        // together under transfer_together_least: not predicted, predicts nothing
  double work = 0;           // its own work per iteration
  double transfers = 0;      // per iteration, from its own work
  // From the median transfers per iteration of the other runs of the series that ran at once,
  // on pairs of its kind where any did, at this run's one-way time: W = 1 + that x latency / the
  // sequential iteration's time at once, and 1 / (together / W + 1 - together) for the run.
  // None without another, nor for a run apart.
  bool predicted = false;
  bool from_own_kind = false;  // the others were on pairs of its kind
  double predicted_work = 0;
  double off = 0;  // predicted_work / work - 1
};

// The 2-thread runs on pairs of one kind, fast or slow (or apart, on any), and what an iteration
// cost them.
struct PairGroup {
  size_t runs = 0;
  double least_work = 0, most_work = 0;  // work per iteration
};

struct LineTransfers {
  bool present = false;                // the series kept a matrix file
  bool measured = false;               // and at least one measured something
  std::string unmeasured;              // else why not, as the file says
  bool before = false, after = false;  // the measured matrices that went into matrix
  TransferMatrix matrix;               // before's and after's mean where both measured, else the one
  size_t pairs = 0;                    // ordered pairs measured
  double least_ns = 0, median_ns = 0, most_ns = 0;
  double fast_below_ns = 0;  // between the fast and the slow pairs; 0 when they are one group
  size_t fast_pairs = 0;
  size_t changed_pairs = 0;                         // with both matrices: pairs fast in one and slow in the other
  std::vector<CellTransfers> cells;                 // [cell of model.cells]
  std::vector<PairRun> pair_runs;                   // in the order of the traces
  PairGroup fast_runs, slow_runs;                   // of pair_runs that ran at once; all slow in one group
  PairGroup apart_runs;                             // of pair_runs whose chunks did not run at once
  size_t predicted_runs = 0, predicted_within = 0;  // within transfer_prediction_margin
};

// The one-way time from the matrix between every ordered pair of the cores, their mean; 0 when
// fewer than two of them are in the matrix.
double cores_latency_ns(const TransferMatrix& matrix, const std::vector<int>& cores);
