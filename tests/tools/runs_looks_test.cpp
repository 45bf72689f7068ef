// tv2runs --until-decided: the plan kept before the first look, the rounds that go on while a
// look finds a cell open, and the three ways a series ends (every cell decided, the plan's last
// look, the budget), each at a look, and the report of such a series under its plan.
#include <gtest/gtest.h>

#include <algorithm>

#include "runs_fixture.h"

namespace {

class RunsLooks : public RunsFolderTest {
 protected:
  // Rounds the series made: each runs both drivers once.
  size_t rounds() const { return log().size() / 2; }
};

TEST_F(RunsLooks, TheSeriesEndsAtTheFirstLookThatDecidesEveryCell) {
  // The fakes' tm2 and tm1 rates are alike: once a look bounds the one cell's interval, it is
  // the same within 5%. Four runs each cannot, in a plan of five looks; five can.
  ToolRun run = runs({"--until-decided", "--max-runs", "10", "--traces", "0", "4"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(text("runs/looks.txt"), "looks 4 5 7 9 10\nmargin 5\n");
  EXPECT_TRUE(has(run.out, "\n--- look 1 of 5, after 4 runs of each driver: 1 of 1 cell still open")) << run.out;
  EXPECT_TRUE(has(run.out, "\n--- look 2 of 5, after 5 runs of each driver: 0 of 1 cell still open")) << run.out;
  EXPECT_TRUE(has(run.out, "--- every cell decided: the series ends at 5 runs of each driver ---\n")) << run.out;
  EXPECT_TRUE(has(run.out, "=== series: 5 runs of each driver in runs/ ===\n")) << run.out;
  EXPECT_EQ(rounds(), 5u);
  EXPECT_EQ(text("runs/rv2tm1.5.txt"), member(10));
  EXPECT_EQ(report_folder_size(folder, "runs/rv2tm1.6.txt"), -1);

  // The report reads the plan the series was made under.
  ToolRun report = report_tool_run(folder, {}, empty_path(folder));
  ASSERT_EQ(report.status, 0) << report.err;
  EXPECT_TRUE(has(report.out, "\n- 4 threads: 1.000, the same within 5% (1.000 to 1.000)\n")) << report.out;
  EXPECT_TRUE(has(report.out, " and the 5 looks of its plan (4 to 10 runs of each driver, the last taken at 5)"))
      << report.out;
}

TEST_F(RunsLooks, ThePlansLastLookEndsASeriesThatCannotDecide) {
  // Two runs each bound no interval: the one look is the last.
  ToolRun run = runs({"--until-decided", "--max-runs", "2", "--traces", "0", "2"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(has(run.out, "--- the plan's last look: the series ends at 2 runs of each driver ---\n")) << run.out;
  EXPECT_EQ(rounds(), 2u);
}

TEST_F(RunsLooks, TheBudgetEndsTheSeriesAtALook) {
  // Each driver run takes 0.4 s: a round at least 0.8 s, so after the look at 2 runs (1.6 s
  // or more) the next look, at 3, would need 0.8 s more, past a budget of 2 s, however fast
  // the rest of the round is: the series ends there, never between looks, and never a
  // round past its budget.
  ASSERT_TRUE(file_write(folder.root + "/slow", "0.4\n"));
  ToolRun run = runs({"--until-decided", "--max-runs", "10", "--budget", "2", "--traces", "0", "2"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(has(run.out, "--- the budget of 2 s ends the series at 2 runs of each driver: the next look, at 3, "))
      << run.out;
  EXPECT_EQ(rounds(), 2u) << run.out;
  EXPECT_TRUE(has(run.out, "=== series: " + std::to_string(rounds()) + " runs of each driver in runs/ ===\n"))
      << run.out;
}

TEST_F(RunsLooks, WithoutItTheSeriesIsItsKAndKeepsNoPlan) {
  ToolRun run = runs({"--traces", "0", "2"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(rounds(), 2u);
  EXPECT_EQ(report_folder_size(folder, "runs/looks.txt"), -1);
  EXPECT_FALSE(has(run.out, "--- look")) << run.out;
}

// A run that failed and left no results file is that run failed: the looks go on reading the
// series, which ends at a look as any other, and the report reads it with a note.
TEST_F(RunsLooks, AFailedRunCountsAsFailedAndTheSeriesGoesOn) {
  ASSERT_TRUE(report_folder_write(folder, "none.tm1", "2\n"));
  ToolRun run = runs({"--until-decided", "--max-runs", "10", "--traces", "0", "4"});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(has(run.err, "tv2runs: run 2 of 10: tv2tm1: ./tv2tm1 exited with status 1")) << run.err;
  EXPECT_TRUE(has(run.out, "\n--- look 1 of 5, after 4 runs of each driver: 1 of 1 cell still open")) << run.out;
  EXPECT_TRUE(has(run.out, "--- every cell decided: the series ends at ")) << run.out;
  EXPECT_GT(rounds(), 4u) << run.out;
  EXPECT_EQ(report_folder_size(folder, "runs/rv2tm1.2.txt"), -1);

  ToolRun report = report_tool_run(folder, {}, empty_path(folder));
  EXPECT_EQ(report.status, 0) << report.err;
  EXPECT_TRUE(has(report.err, "tv2report: note: ./runs/rv2tm1.2.txt is missing; the series has " +
                                  std::to_string(rounds()) +
                                  " runs of each driver, and run 2 of tm1 counts as failed\n"))
      << report.err;
  EXPECT_TRUE(has(report.out, "\n- 4 threads: 1.000, the same within 5% (1.000 to 1.000)\n")) << report.out;
}

}  // namespace
