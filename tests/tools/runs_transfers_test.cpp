// The cores' line transfers around the traced runs: measured just before and just after them
// and kept in runs/, none without traced runs, and a machine that gives nothing to measure,
// a failure, the limit and a stop signal each handled as the series handles its other
// children (fakes of runs_fixture.h).
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <string>
#include <vector>

#include "runs_fixture.h"

namespace {

using TransfersRuns = RunsFolderTest;

// The whole log of a series that measures no pairs of cores: the fake's arguments, in call order,
// so a missing, extra or swapped call fails the comparison.
const std::vector<std::string> both_calls = {"transfers runs/transfers.before.txt",
                                             "transfers runs/transfers.after.txt"};
// What the fake writes unless told otherwise. Its two CPUs give two off-diagonal figures, 45.0 and
// 46.0, which is why the series reports "2 ordered pairs of 2 CPUs".
constexpr const char* fake_matrix = "tv2 transfers 1\nround-trips 10\ncpus 0 1\n0 - 45.0\n1 46.0 -\n";

TEST_F(TransfersRuns, BeforeAndAfterTheTracedRunsBothKept) {
  ToolRun run = runs({"1"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(transfers_log(), both_calls);
  EXPECT_EQ(text("runs/transfers.before.txt"), fake_matrix);
  EXPECT_EQ(text("runs/transfers.after.txt"), fake_matrix);
  // Around the traced runs, in this order, each under its heading with what it says.
  auto heading = [](const std::string& when) {
    return "=== line transfers between the cores " + when +
           " the traced runs, not timed: ./tv2transfers runs/transfers." + when + ".txt ===";
  };
  auto said = [](const std::string& when) {
    return "line transfers: 2 ordered pairs of 2 CPUs, in runs/transfers." + when + ".txt";
  };
  // Picking the lines by prefix keeps their order in the output, so this checks that each matrix
  // reports on its own side of the traced runs and that both come before the closing summary.
  EXPECT_EQ(
      lines_starting(run.out, {"=== line transfers", "line transfers:", "=== traced runs", "=== series"}),
      (std::vector<std::string>{
          heading("before"), said("before"),
          "=== traced runs, not timed: 1 round of every program run the drivers made, shared, into runs/traces/ ===",
          "=== traced runs: 3 kept in runs/traces/, 0 failed ===", heading("after"), said("after"),
          "=== series: 1 run of each driver in runs/ ==="}))
      << run.out;
}

TEST_F(TransfersRuns, NoneWithoutTracedRuns) {
  // With no traced runs to stand around, neither measurement may start, leave a file or print a
  // heading.
  ToolRun run = runs({"--traces", "0", "1"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(transfers_log().empty());
  EXPECT_EQ(report_folder_size(folder, "runs/transfers.before.txt"), -1);
  EXPECT_FALSE(has(run.out, "line transfers")) << run.out;
}

TEST_F(TransfersRuns, AMachineWithNothingToMeasureIsNoFailure) {
  // The fake takes its behaviour from this file, so it has to be written before the series starts.
  ASSERT_TRUE(file_write(folder.root + "/transfers.mode", "unmeasured\n"));
  ToolRun run = runs({"1"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(transfers_log(), both_calls);
  // The file that says why is kept, so the report can say it.
  EXPECT_EQ(text("runs/transfers.before.txt"), "tv2 transfers 1\nunmeasured only one CPU is usable\n");
  EXPECT_EQ(text("runs/transfers.after.txt"), "tv2 transfers 1\nunmeasured only one CPU is usable\n");
}

TEST_F(TransfersRuns, AFailureIsNamedAndTheSeriesGoesOn) {
  // A failed measurement costs the series its exit status but not its remaining steps. The whole
  // of stderr is compared: the child's own message comes first, then the line naming the step,
  // once for each side, and the last line lists both.
  ASSERT_TRUE(file_write(folder.root + "/transfers.mode", "fail\n"));
  ToolRun run = runs({"1"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "tv2transfers: cannot write it\n"
            "tv2runs: line transfers before the traced runs: ./tv2transfers exited with status 1\n"
            "tv2transfers: cannot write it\n"
            "tv2runs: line transfers after the traced runs: ./tv2transfers exited with status 1\n"
            "tv2runs: failed: line transfers before the traced runs, line transfers after the traced runs\n");
  EXPECT_EQ(traced_log().size(), 3u) << "the traced runs still happen";
  EXPECT_EQ(report_folder_size(folder, "runs/transfers.before.txt"), -1);
  EXPECT_EQ(report_folder_size(folder, "runs/transfers.after.txt"), -1);
}

TEST_F(TransfersRuns, ALimitStopsItAsItStopsATracedRun) {
  ASSERT_TRUE(file_write(folder.root + "/transfers.mode", "hang\n"));
  // The fake hangs, so only the limit of 1 s can end it. The message is searched for rather than
  // compared with all of stderr, so this test fixes nothing about what the second measurement
  // prints.
  ToolRun run = runs({"--limit", "1", "--traces", "1", "1"});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(has(run.err,
                  "tv2runs: line transfers before the traced runs: ./tv2transfers took longer than the limit of 1 s "
                  "and was stopped\n"))
      << run.err;
  // Signal 0 is never delivered; kill only tells whether the process exists. A child that was
  // killed but not yet waited for still exists, so this also needs tv2runs to have reaped it.
  EXPECT_NE(kill(hung_pid(), 0), 0) << "the stopped tv2transfers is still running";
  EXPECT_EQ(traced_log().size(), 3u);
}

TEST_F(TransfersRuns, AStopSignalEndsTheSeriesThereAndKeepsNoHalfMatrix) {
  ASSERT_TRUE(file_write(folder.root + "/transfers.mode", "hang\n"));
  // The signal has to arrive while the first measurement hangs, because the expected message names
  // that step.
  ToolRun run = tool_run_stopped(folder, TV2RUNS_PROGRAM, {"1"}, folder.root + "/hung.pid", SIGTERM, [](pid_t) {});
  // The series is expected to end by the signal itself rather than by an exit status.
  EXPECT_EQ(run.signal, SIGTERM) << run.err;
  EXPECT_EQ(run.err,
            "tv2runs: stopped by signal 15 (Terminated) in the line transfers before the traced runs; runs/ keeps "
            "what finished\n");
  EXPECT_NE(kill(hung_pid(), 0), 0) << "tv2transfers outlived tv2runs";
  EXPECT_TRUE(traced_log().empty()) << "nothing starts after a stop signal";
  EXPECT_EQ(report_folder_size(folder, "runs/transfers.before.txt"), -1);
  // The timed runs come before the first matrix, so tm1's first run is already in runs/ when the
  // signal arrives.
  EXPECT_EQ(text("runs/rv2tm1.1.txt"), member(call_of("tm1", 1))) << "the timed runs are kept";
}

TEST_F(TransfersRuns, EachTwoThreadSharedRunHasItsPairMeasuredAfterIt) {
  // The shared state has 2 and 4 threads and the private one 2, so runs that must not be given a
  // pair measurement exist beside those that must.
  ASSERT_TRUE(report_folder_write(folder, "gencount.txt", "2 4\n"));
  private_make("1000\n", "2\n");
  ToolRun run = runs({"--traces", "2", "1"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The fake's chunk ran on cores 7 and 8; only the shared state's 2-thread runs, each round,
  // and past the two rounds those alone, up to five, between the matrices.
  std::vector<std::string> calls = {"transfers runs/transfers.before.txt"}, pairs;
  // Two traced rounds were asked for, yet the 2-thread runs go on to five: 5 rounds of tm2 then
  // tm1 give 10 pair calls, 12 log lines with the two matrices.
  for (int round = 1; round <= 5; ++round)
    for (const char* variant : {"tm2", "tm1"}) {
      const std::string name = std::string("shared.") + variant + ".1000.2." + std::to_string(round) + ".txt";
      calls.push_back("transfers --cpus 7,8 runs/pairs/" + name);
      pairs.push_back(name);
    }
  calls.push_back("transfers runs/transfers.after.txt");
  EXPECT_EQ(transfers_log(), calls);
  // The names were collected in call order, tm2 before tm1 within a round, while the folder's
  // listing is compared in name order.
  std::sort(pairs.begin(), pairs.end());
  EXPECT_EQ(names_in("runs/pairs"), pairs);
  // A shared round is 5 runs (3 for one thread count, 2 more for the second), so two rounds give
  // 10. Two private rounds of 3 give 6, and the extra rounds 3 to 5 of two runs give the last 6:
  // 22 traces.
  EXPECT_EQ(names_in("runs/traces").size(), 10u + 6u + 6u)
      << "3 rounds of the shared 2-thread runs beside the 2 of every shared and private run";
  EXPECT_TRUE(has(run.out,
                  "=== traced runs, not timed: 2 rounds of every program run the drivers made, shared and "
                  "private, then the shared 2-thread runs alone up to 5 rounds (their pairs of cores), into "
                  "runs/traces/ ===\n"))
      << run.out;
  // The two headings must be adjacent: the extra rounds start after the last private round and
  // carry on its numbering at 3.
  EXPECT_TRUE(has(run.out,
                  "--- traced round 2 of 2, private: 3 runs ---\n"
                  "--- 2-thread traced round 3 of 5, shared: 2 runs ---\n"))
      << run.out;
  EXPECT_EQ(text("runs/pairs/shared.tm2.1000.2.1.txt"), fake_matrix);
}

TEST_F(TransfersRuns, APairThatCannotBeMeasuredIsNamedAndItsTraceKept) {
  ASSERT_TRUE(report_folder_write(folder, "gencount.txt", "2\n"));
  // In this mode only the pair measurements fail; the matrices around the traced runs still
  // succeed, as the last check shows.
  ASSERT_TRUE(file_write(folder.root + "/transfers.mode", "pair-fail\n"));
  ToolRun run = runs({"1"});
  EXPECT_EQ(run.status, 1);
  std::string err;
  // Round 1 is the one ordinary round and is counted "of 1"; rounds 2 to 5 are the extra 2-thread
  // ones, counted "of 5" under their own name. Each of the 10 runs adds the child's message and
  // then the line naming the run.
  for (int round = 1; round <= 5; ++round)
    for (const char* variant : {"tm2", "tm1"})
      err += std::string("tv2transfers: cannot pin\ntv2runs: ") + (round == 1 ? "" : "2-thread ") + "traced round " +
             std::to_string(round) + (round == 1 ? " of 1" : " of 5") + ", shared: ../vorna2" + variant +
             "/dry 2 500: the line transfers between its cores 7 and 8: ./tv2transfers exited with status 1\n";
  EXPECT_EQ(run.err, err + "tv2runs: failed: pairs of cores (10)\n");
  // 11 traces are 3 from the ordinary round and 4 x 2 from the extra ones. A pair that fails is
  // counted apart, so no trace counts as failed although the exit status is 1.
  EXPECT_TRUE(has(run.out,
                  "=== traced runs: 11 kept in runs/traces/, 0 failed; the cores of 10 runs could not be "
                  "measured ===\n"))
      << run.out;
  EXPECT_TRUE(names_in("runs/pairs").empty());
  EXPECT_EQ(text("runs/transfers.after.txt"), fake_matrix);
}

}  // namespace
