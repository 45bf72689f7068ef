// The shared cells in line transfers, worked out by hand: the matrix of four CPUs whose pairs
// 0-1 and 2-3 are fast (40 ns one way, the rest 200 ns), measured before and after the traced
// runs with one pair moving between them; the sequential iteration takes 20 ns of CPU time. A
// 2-thread cell traced on a fast and on a slow pair, another on a fast one; 4-thread cells on all
// four CPUs. Every chunk runs from 3000 ns for as long as its CPU time, all at once.
#include "line_transfers_build.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "run_names.h"

namespace {

constexpr int32_t n = 1000;

TransferMatrix four_cpus(double ns_3_to_0) {
  TransferMatrix matrix;
  matrix.round_trips = 100;
  matrix.cpus = {0, 1, 2, 3};
  matrix.ns.assign(4, std::vector<double>(4, 200));
  for (size_t i = 0; i < 4; ++i) matrix.ns[i][i] = 0;
  matrix.ns[0][1] = matrix.ns[1][0] = matrix.ns[2][3] = matrix.ns[3][2] = 40;
  matrix.ns[3][0] = ns_3_to_0;
  return matrix;
}

// A traced run of n iterations in all, lasting wall_ns from its launch: the region's thread,
// then one chunk per core given, each with the CPU time given.
TracedRunInput run_of(const std::string& program, int32_t threads, int round, const std::vector<int>& cores,
                      int64_t chunk_cpu_ns, int64_t wall_ns) {
  TracedRunInput run;
  run.name = {state_shared, program, n, threads, round, 0};
  run.iterations = n;
  run.trace.has_run = true;
  run.trace.launch_ns = 1000;
  run.trace.exit_ns = 1000 + wall_ns;
  run.trace.records.push_back({0, -1, 2000, 4000 + chunk_cpu_ns, 1000, 5, 5});
  for (size_t i = 0; i < cores.size(); ++i)
    run.trace.records.push_back(
        {static_cast<int64_t>(i + 1), 0, 3000, 3000 + chunk_cpu_ns, chunk_cpu_ns, cores[i], cores[i]});
  return run;
}

// Its loop took wall_per_iteration ns an iteration, of which 20 on a core.
TracedRunInput seq_run(int round, int64_t wall_per_iteration = 20) {
  TracedRunInput run;
  run.name = {state_shared, sequential_name, n, 1, round, 0};
  run.iterations = n;
  run.trace.has_run = true;
  run.trace.launch_ns = 1000;
  run.trace.exit_ns = 3000 + wall_per_iteration * n;
  run.trace.records.push_back({0, -1, 2000, 2000 + wall_per_iteration * n, int64_t{20} * n, 1, 1});
  return run;
}

// The figures the traced cells would have summed; only whether it has them counts here.
ModelCell cell_of(const std::string& variant, int32_t threads, double work, double busy,
                  const std::string& state = state_shared) {
  ModelCell cell;
  cell.key.variant = variant;
  cell.key.state = state;
  cell.key.n = n;
  cell.key.threads = threads;
  cell.traced = true;
  cell.explained.has_work = true;
  cell.explained.work_per_iteration = work;
  cell.explained.busy_cores = busy;
  return cell;
}

class LineTransfersBuild : public ::testing::Test {
 protected:
  void SetUp() override {
    input.transfers.has_before = input.transfers.has_after = true;
    input.transfers.before = four_cpus(200);
    input.transfers.after = four_cpus(40);  // 3 to 0 became fast; their mean is 120 ns
    input.traces = {seq_run(1), seq_run(2),
                    // work 1 + 5 x 40 / 20 = 11: 11 x 20 ns x 1000 iterations over its two chunks
                    run_of("tm2", 2, 1, {0, 1}, 110000, 120000),
                    // work 1 + 5 x 200 / 20 = 51
                    run_of("tm2", 2, 2, {2, 1}, 510000, 520000),
                    // work 1 + 4 x 40 / 20 = 9
                    run_of("tm1", 2, 1, {3, 2}, 90000, 100000),
                    // work 29 over four chunks; machine-wide 150 ns against the mean of the 12 pairs, 140 ns
                    run_of("tm2", 4, 1, {0, 1, 2, 3}, 145000, 150000),
                    // work 2: 0.14 transfers per iteration, the lines hardly move
                    run_of("tm1", 4, 1, {0, 1, 2, 3}, 10000, 400000),
                    // work 29, machine-wide 1160 ns: 8.3 transfers
                    run_of("tm2", 8, 1, {0, 1, 2, 3}, 145000, 1160000)};
    model.cells = {cell_of("tm2", 2, 31, 1.5),
                   cell_of("tm1", 2, 9, 1.5),
                   cell_of("tm2", 4, 29, 4),
                   cell_of("tm1", 4, 2, 0.1),
                   cell_of("tm2", 2, 31, 1.5, state_private),
                   cell_of("tm2", 1, 1, 1),
                   cell_of("tm2", 8, 29, 0.5)};
  }

  ReportInput input;
  ReportModel model;
};

TEST_F(LineTransfersBuild, TheMatrixIsTheMeanOfBothWithItsTwoGroups) {
  LineTransfers t = line_transfers_build(input, model);
  ASSERT_TRUE(t.present);
  ASSERT_TRUE(t.measured);
  EXPECT_TRUE(t.before && t.after);
  EXPECT_DOUBLE_EQ(t.matrix.ns[3][0], 120);
  EXPECT_DOUBLE_EQ(t.matrix.ns[0][3], 200);
  EXPECT_EQ(t.matrix.round_trips, 100);
  EXPECT_EQ(t.pairs, 12u);
  EXPECT_DOUBLE_EQ(t.least_ns, 40);
  EXPECT_DOUBLE_EQ(t.most_ns, 200);
  EXPECT_DOUBLE_EQ(t.median_ns, 200);
  // The widest step is 40 to 120 ns.
  EXPECT_NEAR(t.fast_below_ns, 69.28, 0.01);
  EXPECT_EQ(t.fast_pairs, 4u);
  EXPECT_EQ(t.changed_pairs, 1u);
}

TEST_F(LineTransfersBuild, OnePairTimedSlowOnABusyMachineIsNoGroupOfItsOwn) {
  // 3 to 0 took 1600 ns in both: the widest step, 200 to 1600, holds one pair on its side.
  input.transfers.before = input.transfers.after = four_cpus(1600);
  LineTransfers t = line_transfers_build(input, model);
  EXPECT_NEAR(t.fast_below_ns, std::sqrt(40.0 * 200), 1e-9);
  EXPECT_EQ(t.fast_pairs, 4u);
  // Without the fast pairs there is one group.
  for (TransferMatrix* m : {&input.transfers.before, &input.transfers.after}) {
    m->ns[0][1] = m->ns[1][0] = m->ns[2][3] = m->ns[3][2] = 200;
  }
  t = line_transfers_build(input, model);
  EXPECT_EQ(t.fast_below_ns, 0);
  EXPECT_EQ(t.fast_pairs, 0u);
}

TEST_F(LineTransfersBuild, EachSharedCellInTransfersWithItsRegime) {
  LineTransfers t = line_transfers_build(input, model);
  ASSERT_EQ(t.cells.size(), model.cells.size());
  const CellTransfers& pair = t.cells[0];
  ASSERT_TRUE(pair.has);
  EXPECT_DOUBLE_EQ(pair.seq_ns, 20);
  EXPECT_DOUBLE_EQ(pair.latency_ns, 120);  // its runs' 40 and 200 ns
  EXPECT_DOUBLE_EQ(pair.work, 31);         // both runs' CPU time over both runs' iterations
  EXPECT_DOUBLE_EQ(pair.transfers, 5);     // (31 - 1) x 20 / 120
  EXPECT_DOUBLE_EQ(pair.machine_ns, (120000 + 520000) / 2000.0);
  EXPECT_EQ(pair.runs, 2u);
  EXPECT_EQ(pair.apart, 0u);
  EXPECT_EQ(pair.regime, TRANSFER_REGIME_PAIR);
  EXPECT_EQ(t.cells[1].regime, TRANSFER_REGIME_PAIR);

  const CellTransfers& serialised = t.cells[2];
  ASSERT_TRUE(serialised.has);
  EXPECT_DOUBLE_EQ(serialised.latency_ns, 140);
  EXPECT_DOUBLE_EQ(serialised.transfers, 4);
  EXPECT_DOUBLE_EQ(serialised.machine_ns, 150);
  EXPECT_NEAR(serialised.against, 150.0 / 140, 1e-12);
  EXPECT_EQ(serialised.regime, TRANSFER_REGIME_SERIALISED);
  EXPECT_EQ(t.cells[3].regime, TRANSFER_REGIME_NEITHER);
  ASSERT_TRUE(t.cells[6].has);
  EXPECT_DOUBLE_EQ(t.cells[6].transfers, 4);
  EXPECT_NEAR(t.cells[6].against, 1160.0 / 140, 1e-12);
  EXPECT_EQ(t.cells[6].regime, TRANSFER_REGIME_NEITHER);

  // Neither the private state nor a single thread moves lines between cores.
  EXPECT_FALSE(t.cells[4].has);
  EXPECT_FALSE(t.cells[5].has);
}

TEST_F(LineTransfersBuild, EachTwoThreadRunPredictedFromTheOthers) {
  LineTransfers t = line_transfers_build(input, model);
  ASSERT_EQ(t.pair_runs.size(), 3u);
  struct Expected {
    size_t cell;
    int round;
    std::vector<int> cores;
    double latency, work, transfers, predicted;
    bool fast, own_kind;
  };
  // The fast runs each from the other fast one; the slow one, alone of its kind, from the
  // median of both others.
  const Expected expected[] = {{0, 1, {0, 1}, 40, 11, 5, 1 + 4.0 * 40 / 20, true, true},
                               {0, 2, {1, 2}, 200, 51, 5, 1 + 4.5 * 200 / 20, false, false},
                               {1, 1, {2, 3}, 40, 9, 4, 1 + 5.0 * 40 / 20, true, true}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const PairRun& run = t.pair_runs[i];
    EXPECT_EQ(run.cell, expected[i].cell);
    EXPECT_EQ(run.round, expected[i].round);
    EXPECT_EQ(run.cores, expected[i].cores);
    EXPECT_DOUBLE_EQ(run.latency_ns, expected[i].latency);
    EXPECT_DOUBLE_EQ(run.work, expected[i].work);
    EXPECT_DOUBLE_EQ(run.transfers, expected[i].transfers);
    EXPECT_EQ(run.fast, expected[i].fast);
    EXPECT_DOUBLE_EQ(run.together, 1);
    EXPECT_FALSE(run.apart);
    ASSERT_TRUE(run.predicted);
    EXPECT_EQ(run.from_own_kind, expected[i].own_kind);
    EXPECT_DOUBLE_EQ(run.predicted_work, expected[i].predicted);
    EXPECT_DOUBLE_EQ(run.off, expected[i].predicted / expected[i].work - 1);
  }
  EXPECT_EQ(t.predicted_runs, 3u);
  EXPECT_EQ(t.predicted_within, 3u);  // off by -18.2%, -9.8% and +22.2%
  EXPECT_EQ(t.fast_runs.runs, 2u);
  EXPECT_DOUBLE_EQ(t.fast_runs.least_work, 9);
  EXPECT_DOUBLE_EQ(t.fast_runs.most_work, 11);
  EXPECT_EQ(t.slow_runs.runs, 1u);
  EXPECT_DOUBLE_EQ(t.slow_runs.least_work, 51);
  EXPECT_DOUBLE_EQ(t.slow_runs.most_work, 51);

  // Alone, a run predicts nothing.
  input.traces.erase(input.traces.begin() + 3, input.traces.begin() + 5);
  t = line_transfers_build(input, model);
  ASSERT_EQ(t.pair_runs.size(), 1u);
  EXPECT_FALSE(t.pair_runs[0].predicted);
  EXPECT_EQ(t.predicted_runs, 0u);
}

// A run of tm2 on 0 and 1 whose chunks took turns: the second began as the first ended.
TracedRunInput turns_of(const std::string& program, int round, int64_t chunk_cpu_ns) {
  TracedRunInput run = run_of(program, 2, round, {0, 1}, chunk_cpu_ns, 3 * chunk_cpu_ns);
  run.trace.records[0].end_ns = 4000 + 2 * chunk_cpu_ns;
  run.trace.records[2].begin_ns += chunk_cpu_ns;
  run.trace.records[2].end_ns += chunk_cpu_ns;
  return run;
}

TEST_F(LineTransfersBuild, RunsWhoseChunksTookTurnsLeaveTheTwoThreadFigures) {
  // A third tm2 run on the fast pair, cheap (work 1.5) because its chunks took turns.
  input.traces.push_back(turns_of("tm2", 3, 15000));
  LineTransfers t = line_transfers_build(input, model);
  ASSERT_EQ(t.pair_runs.size(), 4u);
  const PairRun& apart = t.pair_runs[2];
  EXPECT_EQ(apart.round, 3);
  EXPECT_DOUBLE_EQ(apart.together, 0);
  EXPECT_TRUE(apart.apart);
  EXPECT_DOUBLE_EQ(apart.work, 1.5);
  EXPECT_FALSE(apart.predicted);
  // Its 0.5 transfers per iteration predict nothing of the fast run: still 9, from tm1's run.
  EXPECT_DOUBLE_EQ(t.pair_runs[0].predicted_work, 9);
  EXPECT_EQ(t.predicted_runs, 3u);
  EXPECT_EQ(t.apart_runs.runs, 1u);
  EXPECT_DOUBLE_EQ(t.apart_runs.least_work, 1.5);
  EXPECT_EQ(t.fast_runs.runs, 2u);
  // The cell's figures are its two runs' that ran at once, as without it.
  const CellTransfers& cell = t.cells[0];
  EXPECT_EQ(cell.runs, 3u);
  EXPECT_EQ(cell.apart, 1u);
  EXPECT_DOUBLE_EQ(cell.work, 31);
  EXPECT_DOUBLE_EQ(cell.latency_ns, 120);
  EXPECT_DOUBLE_EQ(cell.transfers, 5);
  EXPECT_EQ(cell.regime, TRANSFER_REGIME_PAIR);

  // Both chunks of a fourth on core 0: whatever their records say, they took turns on it. Apart,
  // with no pair to time.
  input.traces.push_back(run_of("tm2", 2, 4, {0, 0}, 15000, 45000));
  t = line_transfers_build(input, model);
  ASSERT_EQ(t.pair_runs.size(), 5u);
  EXPECT_EQ(t.pair_runs[3].cores, std::vector<int>{0});
  EXPECT_TRUE(t.pair_runs[3].apart);
  EXPECT_DOUBLE_EQ(t.pair_runs[3].latency_ns, 0);
  EXPECT_DOUBLE_EQ(t.pair_runs[3].transfers, 0);
  EXPECT_EQ(t.cells[0].apart, 2u);
  EXPECT_DOUBLE_EQ(t.cells[0].latency_ns, 120);
  EXPECT_EQ(t.apart_runs.runs, 2u);
  input.traces.pop_back();

  // tm1's only run took turns too: its cell is not measured, and the fast tm2 run, with no other
  // of its kind left, is predicted from the slow one.
  input.traces[4] = turns_of("tm1", 1, 15000);
  t = line_transfers_build(input, model);
  EXPECT_EQ(t.cells[1].regime, TRANSFER_REGIME_APART);
  EXPECT_TRUE(t.cells[1].has);
  EXPECT_DOUBLE_EQ(t.cells[1].work, 1.5);
  EXPECT_DOUBLE_EQ(t.cells[1].latency_ns, 40);
  EXPECT_EQ(t.apart_runs.runs, 2u);
  EXPECT_FALSE(t.pair_runs[0].from_own_kind);
  EXPECT_DOUBLE_EQ(t.pair_runs[0].predicted_work, 11);  // 1 + 5 x 40 / 20
  EXPECT_EQ(t.predicted_runs, 2u);
}

TEST_F(LineTransfersBuild, APredictionIsForTheShareItsChunksRanAtOnce) {
  // tm2's slow run: one chunk ended 2550 ns later than its CPU time, which may all have fallen
  // while the other ran: 99.5% together.
  input.traces[3].trace.records[2].end_ns += 2550;
  LineTransfers t = line_transfers_build(input, model);
  const PairRun& run = t.pair_runs[1];
  EXPECT_NEAR(run.together, 0.995, 1e-12);
  EXPECT_FALSE(run.apart);
  // 46 at once, from the median of the others' 5 and 4 transfers per iteration.
  EXPECT_NEAR(run.predicted_work, 1 / (0.995 / 46 + 0.005), 1e-9);
  EXPECT_DOUBLE_EQ(t.pair_runs[0].predicted_work, 9);
}

TEST_F(LineTransfersBuild, TheSequentialIterationIsItsCpuTime) {
  // The sequential runs waited for a core half their time: 40 ns an iteration on the clock.
  input.traces[0] = seq_run(1, 40);
  input.traces[1] = seq_run(2, 40);
  LineTransfers t = line_transfers_build(input, model);
  EXPECT_DOUBLE_EQ(t.cells[0].seq_ns, 20);
  EXPECT_DOUBLE_EQ(t.cells[0].transfers, 5);
  EXPECT_DOUBLE_EQ(t.pair_runs[1].work, 51);
}

TEST_F(LineTransfersBuild, ARunsOwnPairMeasuredRightAfterItComesFirst) {
  // tm2's second run, on 1 and 2, had its pair measured fast right after it; tm1's pair file
  // holds other CPUs than its run's, so the matrix stays its time.
  TransferMatrix pair;
  pair.round_trips = 100;
  pair.cpus = {1, 2};
  pair.ns = {{0, 40}, {40, 0}};
  input.transfers.pairs["shared.tm2.1000.2.2.txt"] = pair;
  pair.cpus = {5, 6};
  input.transfers.pairs["shared.tm1.1000.2.1.txt"] = pair;
  LineTransfers t = line_transfers_build(input, model);
  ASSERT_EQ(t.pair_runs.size(), 3u);
  EXPECT_FALSE(t.pair_runs[0].right_after);
  EXPECT_TRUE(t.pair_runs[1].right_after);
  EXPECT_DOUBLE_EQ(t.pair_runs[1].latency_ns, 40);
  EXPECT_TRUE(t.pair_runs[1].fast);
  EXPECT_DOUBLE_EQ(t.pair_runs[1].transfers, 25);  // (51 - 1) x 20 / 40
  EXPECT_FALSE(t.pair_runs[2].right_after);
  EXPECT_DOUBLE_EQ(t.pair_runs[2].latency_ns, 40);
  EXPECT_DOUBLE_EQ(t.cells[0].latency_ns, 40);  // both its runs on fast pairs now
}

TEST_F(LineTransfersBuild, CoresTheMatrixDoesNotHoldGiveNoFigures) {
  input.traces = {seq_run(1), run_of("tm2", 2, 1, {6, 7}, 110000, 120000), run_of("tm1", 2, 1, {0, 9}, 90000, 100000)};
  LineTransfers t = line_transfers_build(input, model);
  EXPECT_FALSE(t.cells[0].has);
  EXPECT_FALSE(t.cells[1].has);
  EXPECT_TRUE(t.pair_runs.empty());
}

TEST_F(LineTransfersBuild, WhatTheSeriesKeptDecidesWhatIsShown) {
  // No matrix at all: nothing, as before there were any.
  input.transfers = TransfersInput();
  EXPECT_FALSE(line_transfers_build(input, model).present);

  // Only one measured: that one, and no pair changes group.
  input.transfers.has_before = true;
  input.transfers.before = four_cpus(200);
  LineTransfers t = line_transfers_build(input, model);
  EXPECT_TRUE(t.measured && t.before && !t.after);
  EXPECT_DOUBLE_EQ(t.matrix.ns[3][0], 200);
  EXPECT_EQ(t.changed_pairs, 0u);

  // Nothing to measure on the machine: the reason, and no figures.
  input.transfers.before = TransferMatrix();
  input.transfers.before.unmeasured = "only one CPU is usable (CPU 3)";
  t = line_transfers_build(input, model);
  EXPECT_TRUE(t.present);
  EXPECT_FALSE(t.measured);
  EXPECT_EQ(t.unmeasured, "only one CPU is usable (CPU 3)");
  EXPECT_TRUE(t.cells.empty());

  // One measured and one not: the measured one.
  input.transfers.has_after = true;
  input.transfers.after = four_cpus(40);
  t = line_transfers_build(input, model);
  EXPECT_TRUE(t.measured && !t.before && t.after);
  EXPECT_DOUBLE_EQ(t.matrix.ns[3][0], 40);
}

TEST(CoresLatency, TheMeanOverTheOrderedPairsInTheMatrix) {
  TransferMatrix matrix = four_cpus(120);
  EXPECT_DOUBLE_EQ(cores_latency_ns(matrix, {0, 1}), 40);
  EXPECT_DOUBLE_EQ(cores_latency_ns(matrix, {0, 3}), (200 + 120) / 2.0);
  EXPECT_DOUBLE_EQ(cores_latency_ns(matrix, {0, 1, 9}), 40);  // 9 is not measured
  EXPECT_DOUBLE_EQ(cores_latency_ns(matrix, {2}), 0);
  EXPECT_DOUBLE_EQ(cores_latency_ns(matrix, {}), 0);
}

}  // namespace
