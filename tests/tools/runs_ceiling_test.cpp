// The machine's ceiling in a series: which measurements a round makes, and tv2runs making them
// in the rounds of the private series, from its folder, kept in runs/private/ceiling.<i>.txt
// (fakes of runs_fixture.h).
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "ceiling_file.h"
#include "cpu_count.h"
#include "runs_ceiling.h"
#include "runs_fixture.h"

namespace {

std::string described(const std::vector<CeilingRun>& plan) {
  std::string out;
  for (const CeilingRun& run : plan)
    out += std::to_string(run.n) + "/" + std::to_string(run.threads) + "x" + std::to_string(run.each) + " ";
  return out;
}

TEST(CeilingPlan, EachPassAndCountUpToTheCoresOnce) {
  struct Case {
    const char* what;
    std::vector<int32_t> iterations, threads;
    int cores;
    std::string plan;
  };
  const Case cases[] = {
      {"every count within the cores", {1000}, {1, 2, 4}, 15, "1000/1x1000 1000/2x500 1000/4x250 "},
      // Past the cores, the ceiling of the cores, measured once for every count past them.
      {"counts past the cores", {1000}, {2, 8, 200, 20000}, 4, "1000/2x500 1000/4x250 "},
      {"the cores among the counts", {1000}, {15, 200}, 15, "1000/15x66 "},
      // A count equal to the one before it is not run, nor a pass or count measured before.
      {"repeated counts", {1000, 1000, 2000, 1000}, {2, 2, 1, 2}, 8, "1000/2x500 1000/1x1000 2000/2x1000 2000/1x2000 "},
      // Nothing to run: no iterations, no thread, or less than one iteration per process.
      {"passes and counts with nothing to run", {0, -5, 3}, {0, -1, 2, 8}, 4, "3/2x1 "},
      {"no thread list", {1000}, {}, 4, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(described(ceiling_plan(c.iterations, c.threads, c.cores)), c.plan);
  }
}

using CeilingSeries = RunsFolderTest;

TEST_F(CeilingSeries, MeasuredInEveryRoundFromThePrivateFolder) {
  private_make("1000\n", "2 4\n");
  ToolRun run = runs({"--verbose", "--traces", "0", "2"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // The measurements this machine's cores call for: min(T, cores) processes, each count once.
  const int cores = cpus_usable();
  std::vector<std::pair<int32_t, int32_t>> want;  // processes, each
  for (int32_t t : {2, 4}) {
    int32_t processes = std::min(t, cores);
    if (want.empty() || want.back().first != processes) want.push_back({processes, 1000 / processes});
  }
  EXPECT_TRUE(has(run.out, "ceiling: " + std::to_string(want.size()) + " measurement" + (want.size() == 1 ? "" : "s") +
                               " in each round: T separate ../seq/dry at once per private cell, "
                               "up to the " +
                               std::to_string(cores) + " cores this series may use\n"))
      << run.out;

  // In the rounds, where the round's order puts it among the drivers.
  const std::string heading = "=== run 1 of 2: ceiling, T separate ../seq/dry at once, in ../../run-private/tv2 ===";
  std::vector<std::string> headings;
  const std::vector<std::vector<std::string>> rounds = orders();
  ASSERT_FALSE(rounds.empty());
  for (const std::string& step : rounds[0]) {
    const size_t space = step.rfind(' ');
    headings.push_back(step == "ceiling" ? heading
                       : space == std::string::npos
                           ? "=== run 1 of 2: tv2" + step + " ==="
                           : "=== run 1 of 2: " + step.substr(0, space) + " tv2" + step.substr(space + 1) + " ===");
  }
  EXPECT_EQ(lines_starting(run.out, {"=== run 1 "}), headings) << run.out;
  EXPECT_TRUE(has(run.out, heading + "\nIterations    Threads   Iterations/Thread Dhrystones/Sec\n      1000 " +
                               std::string(10 - std::to_string(want[0].first).size(), ' ') +
                               std::to_string(want[0].first)))
      << run.out;

  // Each round's file holds every measurement, with a rate, and the cores.
  for (int round : {1, 2}) {
    SCOPED_TRACE(round);
    CeilingRound read;
    std::string error;
    ASSERT_TRUE(ceiling_read(report_folder_path(folder, "runs/private/ceiling." + std::to_string(round) + ".txt"),
                             &read, &error))
        << error;
    EXPECT_EQ(read.cores, cores);
    ASSERT_EQ(read.lines.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(read.lines[i].n, 1000);
      EXPECT_EQ(read.lines[i].threads, want[i].first);
      EXPECT_EQ(read.lines[i].each, want[i].second);
      EXPECT_GT(read.lines[i].rate, 0);
    }
  }

  // Every process of a measurement started before any of them ended: they ran together, and
  // each was the private folder's sequential program with its share of the pass.
  std::vector<std::string> log = ceiling_log();
  size_t at = 0;
  for (int round : {1, 2})
    for (const auto& [count, each] : want) {
      const size_t processes = static_cast<size_t>(count);
      SCOPED_TRACE(std::to_string(round) + ": " + std::to_string(processes) + " processes");
      ASSERT_LE(at + 2 * processes, log.size()) << ::testing::PrintToString(log);
      const std::string args = " private seq 1 " + std::to_string(each) + " ";
      for (size_t i = 0; i < processes; ++i) EXPECT_EQ(log[at + i].rfind("start" + args, 0), 0u) << log[at + i];
      for (size_t i = processes; i < 2 * processes; ++i)
        EXPECT_EQ(log[at + i].rfind("end" + args, 0), 0u) << log[at + i];
      at += 2 * processes;
    }
  EXPECT_EQ(at, log.size());
}

TEST_F(CeilingSeries, AFailedMeasurementIsKeptAsFailedAndTheSeriesGoesOn) {
  private_make("1000\n", "1\n");
  ASSERT_TRUE(file_write(folder.root + "/ceiling.mode", "fail\n"));
  ToolRun run = runs({"--verbose", "--traces", "0", "2"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "tv2runs: run 1 of 2: ceiling: 1 x ../seq/dry 1 1000 exited with status 3\n"
            "tv2runs: run 2 of 2: ceiling: 1 x ../seq/dry 1 1000 exited with status 3\n"
            "tv2runs: failed: run 1 of 2: ceiling, run 2 of 2: ceiling\n");
  EXPECT_EQ(log().size(), 8u);
  EXPECT_EQ(text("runs/private/ceiling.2.txt"),
            "tv2 ceiling 1\ncores " + std::to_string(cpus_usable()) + "\n1000 1 1000 0\n");
  EXPECT_TRUE(has(run.out, "      1000          1                1000          0\n")) << run.out;
}

TEST_F(CeilingSeries, PastTheLimitItIsStoppedAsFailed) {
  private_make("1000\n", "1\n");
  ASSERT_TRUE(file_write(folder.root + "/ceiling.mode", "hang\n"));
  ToolRun run = runs({"--limit", "1", "--traces", "0", "1"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "tv2runs: run 1 of 1: ceiling: 1 x ../seq/dry 1 1000 took longer than the limit of 1 s and was stopped\n"
            "tv2runs: failed: run 1 of 1: ceiling\n");
  EXPECT_NE(kill(hung_pid(), 0), 0) << "the stopped process is still running";
  EXPECT_EQ(log().size(), 4u);
}

TEST_F(CeilingSeries, AStopSignalEndsTheSeriesThereAndKeepsWhatFinished) {
  private_make("1000 2000\n", "1\n");
  // The first measurement finishes; the second hangs until the signal stops it.
  ASSERT_TRUE(script_write(base_.root + "/run-private/seq/dry",
                           "[ \"$2\" = 2000 ] && { echo $$ > " + folder.root + "/hung.pid.tmp && mv " + folder.root +
                               "/hung.pid.tmp " + folder.root + "/hung.pid; exec sleep 20; }\nexit 0\n"));
  ToolRun run = tool_run_stopped(folder, TV2RUNS_PROGRAM, {"2"}, folder.root + "/hung.pid", SIGTERM, [](pid_t) {});
  EXPECT_EQ(run.signal, SIGTERM);
  EXPECT_EQ(run.err, "tv2runs: stopped by signal 15 (Terminated) in run 1 of 2: ceiling; runs/ keeps what finished\n");
  EXPECT_NE(kill(hung_pid(), 0), 0) << "the stopped process is still running";
  // Nothing starts after the signal: no driver after the ceiling in its round, no second round.
  std::vector<std::string> before;
  const std::vector<std::vector<std::string>> rounds = orders();
  ASSERT_EQ(rounds.size(), 1u);
  for (const std::string& step : rounds[0]) {
    if (step == "ceiling") break;
    before.push_back(step);
  }
  EXPECT_EQ(log(), before);
  // What finished is kept with the private series: when no private driver ran before the
  // ceiling, the private series produced nothing, and leaves nothing.
  if (std::none_of(before.begin(), before.end(),
                   [](const std::string& step) { return step.rfind("private", 0) == 0; })) {
    EXPECT_EQ(report_folder_size(folder, "runs/private"), -1);
    return;
  }
  CeilingRound read;
  std::string error;
  ASSERT_TRUE(ceiling_read(report_folder_path(folder, "runs/private/ceiling.1.txt"), &read, &error)) << error;
  ASSERT_EQ(read.lines.size(), 1u);
  EXPECT_EQ(read.lines[0].n, 1000);
  EXPECT_GT(read.lines[0].rate, 0);
}

// A stop in a later round's ceiling leaves that round with some of its driver runs: the folder
// stays reportable, the earlier rounds whole and the stopped round's other runs failed.
TEST_F(CeilingSeries, AStopInALaterRoundLeavesTheFolderReportable) {
  private_make("1000\n", "1\n");
  const std::string ready = folder.root + "/hung.pid";
  // The rounds run in shuffled orders of their four driver runs and the ceiling: the ceiling
  // hangs in the first round after the first whose order puts it between the drivers (the log
  // then holds part of a round), until the signal stops it.
  ASSERT_TRUE(script_write(base_.root + "/run-private/seq/dry",
                           "[ \"$2\" = 1000 ] || exit 0\n"
                           "calls=$(cat " +
                               folder.root +
                               "/log 2>/dev/null | wc -l)\n"
                               "[ \"$calls\" -ge 5 ] && [ $((calls % 4)) -ne 0 ] && { echo $$ > " +
                               ready + ".tmp && mv " + ready + ".tmp " + ready + "; exec sleep 20; }\nexit 0\n"));
  ToolRun run = tool_run_stopped(folder, TV2RUNS_PROGRAM, {"10"}, ready, SIGTERM, [](pid_t) {});
  EXPECT_EQ(run.signal, SIGTERM);
  const std::string round = std::to_string((log().size() + 3) / 4);
  EXPECT_EQ(run.err, "tv2runs: stopped by signal 15 (Terminated) in run " + round +
                         " of 10: ceiling; runs/ keeps what finished\n");

  // The stopped round's runs after the ceiling are runs that failed; the rest is reported.
  ToolRun report = report_tool_run(folder, {"--json", "out.json"}, empty_path(folder));
  EXPECT_EQ(report.status, 0) << report.err;
  EXPECT_TRUE(has(report.err, "is missing; the series has " + round + " runs of each driver, and run " + round))
      << report.err;
  for (const std::string& line : text_lines(report.err)) EXPECT_EQ(line.rfind("tv2report: note: ", 0), 0u) << line;
  EXPECT_TRUE(has(report.out, "Series: " + round + " runs of each driver")) << report.out;
  EXPECT_TRUE(has(report.out, "\nCeiling: ")) << report.out;
  EXPECT_TRUE(has(report.out, "\n## 1000 iterations, private state\n")) << report.out;
  EXPECT_GT(report_folder_size(folder, "out.json"), 0);
}

// The ceiling's measurements leave the rounds with the private cells they serve: 2 threads
// is decided early, 4 never is, and the later rounds measure the ceiling at 4 alone.
TEST_F(CeilingSeries, ItsCellsLeaveWithThePrivateCellsTheyServe) {
  if (cpus_usable() < 4) GTEST_SKIP() << "needs 4 usable cores, for two ceiling measurements";
  private_make("1000\n", "2 4\n");
  for (const char* variant : {"tm2", "tm1"}) {
    ASSERT_TRUE(listing_driver(private_dir(), std::string("private ") + variant, variant));
    ASSERT_TRUE(listing_driver(report_folder_path(folder, ""), variant, variant));
  }
  ASSERT_TRUE(file_write(private_dir() + "/spread.tm1", "4\n"));
  ToolRun run = runs({"--until-decided", "--max-runs", "9", "--traces", "0", "4"});
  ASSERT_EQ(run.status, 0) << run.err;
  auto threads_of = [&](int round) {
    CeilingRound read;
    std::string error;
    EXPECT_TRUE(ceiling_read(report_folder_path(folder, "runs/private/ceiling." + std::to_string(round) + ".txt"),
                             &read, &error))
        << error;
    std::vector<int32_t> threads;
    for (const CeilingLine& line : read.lines) threads.push_back(line.threads);
    return threads;
  };
  EXPECT_EQ(threads_of(1), (std::vector<int32_t>{2, 4}));
  EXPECT_EQ(text("runs/private/rounds/9/gencount.txt"), "4\n");
  EXPECT_EQ(threads_of(9), (std::vector<int32_t>{4}));
}

}  // namespace
