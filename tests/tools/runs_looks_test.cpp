// tv2runs --until-decided: the plan kept before the first look, the rounds that go on while a
// look finds a cell open, and the three ways a series ends (every cell decided, the plan's last
// look, the budget), each at a look, and the report of such a series under its plan.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

#include "look_plan_file.h"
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
  EXPECT_EQ(text("runs/rv2tm1.5.txt"), member(call_of("tm1", 5)));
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

TEST_F(RunsLooks, ThePlanEndsWhereTheBudgetReachesAtTheFirstRoundsPace) {
  // Each driver run takes 0.4 s: a round 0.8 s or a little more, so a budget of 2 s reaches 2
  // rounds, and the plan of looks from 2 to 10 runs ends there, made after the first round.
  ASSERT_TRUE(file_write(folder.root + "/slow", "0.4\n"));
  ToolRun run = runs({"--until-decided", "--verbose", "--max-runs", "10", "--budget", "2", "--traces", "0", "2"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(text("runs/looks.txt"), "looks 2\nmargin 5\n");
  EXPECT_TRUE(has(run.out, "plan: looks after 2 runs of each driver (the budget of 2 s reaches ")) << run.out;
  // The headings count to the planned end once there is one.
  EXPECT_TRUE(has(run.out, "=== run 1: tv2tm1 ===")) << run.out;
  EXPECT_TRUE(has(run.out, "=== run 2 of 2: tv2tm1 ===")) << run.out;
  EXPECT_TRUE(has(run.out, "--- the plan's last look: the series ends at 2 runs of each driver ---\n")) << run.out;
  EXPECT_EQ(rounds(), 2u);

  // --max-runs still caps a plan that the budget would take further.
  std::remove((folder.root + "/slow").c_str());
  ToolRun capped = runs({"--until-decided", "--max-runs", "3", "--budget", "600", "--traces", "0", "2"});
  ASSERT_EQ(capped.status, 0) << capped.err;
  EXPECT_EQ(text("runs/looks.txt"), "looks 2 3\nmargin 5\n");
}

TEST_F(RunsLooks, TheBudgetEndsTheSeriesAtALook) {
  // The first round is quick, so the plan runs to 10; from the second on, tm1 takes 0.6 s more,
  // and a budget of 3 s then ends the series at a look before the plan's last, never between looks.
  // Its rates alternate between far below and far above tm2's, by its own count of runs (the
  // rounds' shuffled order must not line them up on one side), so that no look decides the cell.
  const std::string driver = report_folder_path(folder, "tv2tm1");
  const std::string own = folder.root + "/tm1.runs";
  ASSERT_EQ(std::rename(driver.c_str(), (driver + ".fake").c_str()), 0);
  ASSERT_TRUE(script_write(driver, "calls=$(wc -l < " + folder.root +
                                       "/log)\n"
                                       "[ \"$calls\" -ge 2 ] && sleep 0.6\n" +
                                       driver +
                                       ".fake\n"
                                       "n=$(( $(cat " +
                                       own +
                                       " 2>/dev/null || echo 0) + 1 ))\n"
                                       "echo $n > " +
                                       own +
                                       "\n"
                                       "printf '1000 1 %d\\n\\n' $(( n % 2 ? 2 : 12 )) > rv2tm1.txt\n"));
  ToolRun run = runs({"--until-decided", "--max-runs", "10", "--budget", "3", "--traces", "0", "2"});
  ASSERT_EQ(run.status, 0) << run.err;
  // 2 to 10 where the first round is as quick as it is on an idle machine; a busy one may end
  // the plan earlier, but not before the budget can end it.
  EXPECT_EQ(text("runs/looks.txt").rfind("looks 2 3 4 5 ", 0), 0u) << text("runs/looks.txt");
  EXPECT_TRUE(has(run.out, "--- the budget of 3 s ends the series at ")) << run.out;
  EXPECT_GE(rounds(), 3u) << run.out;
  EXPECT_LE(rounds(), 7u) << run.out;
  EXPECT_TRUE(has(run.out, "=== series: " + std::to_string(rounds()) + " runs of each driver in runs/ ===\n"))
      << run.out;
}

// After a look, the rounds run only the thread counts some cell of which is still open: 2 and
// 8 threads are the same in both runtimes and leave once decided, 4 threads never is; the
// report still gives every cell, each from the runs it had.
TEST_F(RunsLooks, DecidedCellsLeaveTheRounds) {
  ASSERT_TRUE(report_folder_write(folder, "gencount.txt", "2 4 8\n"));
  for (const char* variant : {"tm2", "tm1"})
    ASSERT_TRUE(listing_driver(report_folder_path(folder, ""), variant, variant));
  ASSERT_TRUE(report_folder_write(folder, "spread.tm1", "4\n"));
  ToolRun run = runs({"--until-decided", "--max-runs", "12", "--traces", "0", "4"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(has(run.out, "--- the plan's last look: the series ends at 12 runs of each driver ---\n")) << run.out;
  EXPECT_EQ(text("runs/rounds/1/gencount.txt"), "2\n4\n8\n");
  EXPECT_EQ(text("runs/rounds/12/gencount.txt"), "4\n");
  EXPECT_EQ(text("runs/rounds/12/slots.txt"), "1\n");
  // The round after the look that decided them is the first without them.
  int left = 0;
  for (int round = 2; round <= 12 && left == 0; ++round)
    if (text("runs/rounds/" + std::to_string(round) + "/gencount.txt") == "4\n") left = round;
  ASSERT_GT(left, 0);
  EXPECT_TRUE(has(run.out, "round " + std::to_string(left - 1) + " of 12: 3 of 3 cells open")) << run.out;
  EXPECT_TRUE(has(run.out, "round " + std::to_string(left) + " of 12: 1 of 3 cells open")) << run.out;
  EXPECT_EQ(text("runs/rv2tm2.12.txt"), "1000 " + std::to_string(call_of("tm2", 12)) + " 1000\n\n");
  // The run folder's own lists are as they were.
  EXPECT_EQ(text("gencount.txt"), "2 4 8\n");

  ToolRun report = report_tool_run(folder, {}, empty_path(folder));
  ASSERT_EQ(report.status, 0) << report.err;
  EXPECT_EQ(report.err, "");
  EXPECT_TRUE(has(report.out, "\nSeries: 12 runs of each driver, in rounds of a shuffled order, from ./runs\n"))
      << report.out;
  EXPECT_TRUE(has(report.out, "\n- 2 threads: 1.000, the same within 5% (1.000 to 1.000)\n")) << report.out;
  EXPECT_TRUE(has(report.out, "\n- 8 threads: 1.000, the same within 5% (1.000 to 1.000)\n")) << report.out;
  EXPECT_TRUE(has(report.out, "\n- 4 threads: ")) << report.out;
  EXPECT_FALSE(has(report.out, "\n- 4 threads: 1.000, the same")) << report.out;
}

// Each driver run takes 0.3 s for each of 2 and 8 threads it runs: the first rounds 1.2 s or
// more, so a budget of 13 s plans looks from 4 to about 10 (7 on a busy machine). 2 and 8
// threads are decided at 5 runs and leave; the rounds of 4 threads alone are quick, and the
// looks after 5 move out to where the budget then reaches, their count kept.
TEST_F(RunsLooks, TheLooksToComeMoveOutWhenTheRoundsGetQuicker) {
  ASSERT_TRUE(report_folder_write(folder, "gencount.txt", "2 4 8\n"));
  for (const char* variant : {"tm2", "tm1"}) {
    const std::string driver = report_folder_path(folder, std::string("tv2") + variant);
    ASSERT_TRUE(listing_driver(report_folder_path(folder, ""), variant, variant));
    ASSERT_EQ(std::rename(driver.c_str(), (driver + ".listing").c_str()), 0);
    ASSERT_TRUE(
        script_write(driver, "sleep \"$(( $(grep -cvx 4 gencount.txt) * 3 ))e-1\"\nexec " + driver + ".listing\n"));
  }
  ASSERT_TRUE(report_folder_write(folder, "spread.tm1", "4\n"));
  ToolRun run = runs({"--until-decided", "--max-runs", "40", "--budget", "13", "--traces", "0", "4"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The plan made after the first round: "plan: looks after 4 5 7 9 10 runs of each driver (...".
  const std::string made = "plan: looks after ";
  const size_t at = run.out.find(made);
  ASSERT_NE(at, std::string::npos) << run.out;
  std::vector<int> first;
  std::istringstream words(run.out.substr(at + made.size(), run.out.find(" runs", at) - at - made.size()));
  for (int look = 0; words >> look;) first.push_back(look);
  ASSERT_GE(first.size(), 3u) << run.out;
  EXPECT_EQ(first[0], 4);
  EXPECT_EQ(first[1], 5);
  EXPECT_TRUE(has(run.out, " after 5 runs of each driver: 1 of 3 cells still open")) << run.out;
  EXPECT_TRUE(has(run.out, "\nplan: the looks to come move out to ")) << run.out;
  // The same count of looks, the first two where they were, the last further.
  LookPlan kept;
  std::string error;
  ASSERT_TRUE(looks_read(report_folder_path(folder, "runs/looks.txt"), &kept, &error)) << error;
  ASSERT_EQ(kept.looks.size(), first.size()) << text("runs/looks.txt");
  EXPECT_EQ(kept.looks[0], 4);
  EXPECT_EQ(kept.looks[1], 5);
  const int last = kept.looks.back();
  EXPECT_GT(last, first.back()) << text("runs/looks.txt");
  EXPECT_EQ(rounds(), static_cast<size_t>(last)) << run.out;
  EXPECT_TRUE(has(run.out, "--- the plan's last look: the series ends at " + std::to_string(last) + " runs"))
      << run.out;

  ToolRun report = report_tool_run(folder, {}, empty_path(folder));
  ASSERT_EQ(report.status, 0) << report.err;
  EXPECT_TRUE(has(report.out, " and the " + std::to_string(first.size()) + " looks of its plan (4 to " +
                                  std::to_string(last) + " runs of each driver, the last taken at " +
                                  std::to_string(last) + ")"))
      << report.out;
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
