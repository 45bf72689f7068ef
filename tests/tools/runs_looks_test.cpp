// tv2runs --until-decided: the plan kept before the first look, the rounds that go on while a
// look finds a cell open, and the three ways a series ends (every cell decided, the plan's last
// look, the budget), each at a look, and the report of such a series under its plan.
#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

#include "report_folder.h"
#include "runs_fixture.h"
#include "runs_looks.h"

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
  // Each driver run takes 0.4 s: a round 0.8 s, so a budget of 2 s ends the series at the look
  // after 2 or 3 runs, whichever the machine's pace allows, never between looks.
  ASSERT_TRUE(file_write(folder.root + "/slow", "0.4\n"));
  ToolRun run = runs({"--until-decided", "--max-runs", "10", "--budget", "2", "--traces", "0", "2"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(has(run.out, "--- the budget of 2 s ends the series at ")) << run.out;
  EXPECT_TRUE(rounds() == 2 || rounds() == 3) << run.out;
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

// A look that leaves cells open says what would decide them, as the series' last look prints
// it: of five rounds, the 1-thread cell is twice as fast in tm2, the 4-thread cell's runs
// overlap.
TEST_F(RunFolderTest, ALookSaysWhatWouldDecideTheCellsItLeavesOpen) {
  ASSERT_EQ(mkdir(report_folder_path(folder, "runs").c_str(), 0755), 0);
  ASSERT_TRUE(report_folder_write(folder, "runs/gencount.txt", "1 4\n"));
  ASSERT_TRUE(report_folder_write(folder, "runs/geninput.txt", "1000\n"));
  const char* const tm1[] = {"1000 800 400 1000", "1000 810 410 1100", "1000 790 395 950", "1000 805 405 1050",
                             "1000 795 398 1020"};
  const char* const tm2[] = {"1000 805 800 1040", "1000 800 820 980", "1000 795 790 1100", "1000 790 810 1000",
                             "1000 810 805 1060"};
  for (int run = 0; run < 5; ++run) {
    const std::string i = std::to_string(run + 1);
    ASSERT_TRUE(report_folder_write(folder, "runs/rv2tm1." + i + ".txt", std::string(tm1[run]) + "\n\n"));
    ASSERT_TRUE(report_folder_write(folder, "runs/rv2tm2." + i + ".txt", std::string(tm2[run]) + "\n\n"));
  }
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  ASSERT_EQ(chdir(report_folder_path(folder, "").c_str()), 0);
  LookPlan plan;
  plan.looks = {5};
  RunsLook look;
  std::string error;
  const bool read = runs_look(plan, 5, &look, &error);
  ASSERT_EQ(chdir(here), 0);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(look.line,
            "look 1 of 1, after 5 runs of each driver: 1 of 2 cells still open (1 different, 0 the same "
            "within 5%)");
  EXPECT_EQ(look.deciding.rfind("1 cell open: about ", 0), 0u) << look.deciding;
  EXPECT_NE(look.deciding.find(" runs of each driver, some "), std::string::npos) << look.deciding;
}

}  // namespace
