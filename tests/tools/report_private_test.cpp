// tv2report on a series with the private-state twin in runs/private: its rows beside the
// shared ones, the tm2/tm1 lines of both states, and a private series that cannot be used.
#include <gtest/gtest.h>

#include <algorithm>

#include "report_folder.h"
#include "series_fixture.h"
#include "trace_fixture.h"

namespace {

// Runs the report tool on a folder that holds a shared series and its private twin, and compares
// the printed lines, the error text and the exit status with literal expectations. SetUp writes
// both series before each test. A test may then add traces, widen the series or damage a private
// file, and it must do so before it starts the tool, which reports on what the folder holds by
// then. The tests with damaged files tell two outcomes apart: exit 1 with the private state
// dropped, and exit 0 with a note and the run counted as failed.
class ReportPrivate : public SeriesFolderTest {
 protected:
  void SetUp() override {
    SeriesFolderTest::SetUp();
    // A failed ASSERT in the base SetUp returns from that function alone, so without this check
    // the private series would be written into a folder that was never set up.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(private_fixture_write(folder));
  }

  // Runs without extra arguments. The tests that also want the JSON export call report_tool_run
  // themselves.
  ToolRun report() { return report_tool_run(folder, {}, empty_path(folder)); }

  // The lines of the pass of n iterations, from its heading to the next pass.
  static std::vector<std::string> pass_of(const std::string& out, const std::string& n) {
    // Without the heading the result is empty, so callers check the size or an iterator before
    // they index into it.
    std::vector<std::string> lines = text_lines(out);
    auto start = std::find(lines.begin(), lines.end(), "## " + n + " iterations");
    if (start == lines.end()) return {};
    // The search starts one past the heading, which itself begins with "## " and would end the
    // pass at once. The last pass has no heading after it, so the line about the chart ends it
    // too.
    auto end = std::find_if(start + 1, lines.end(),
                            [](const std::string& l) { return l.rfind("## ", 0) == 0 || l.rfind("No chart", 0) == 0; });
    // The end line is left out but the blank line before it stays, which is why an expected pass
    // closes with an empty string.
    return std::vector<std::string>(start, end);
  }
};

const std::string rates_header =
    "| Threads | State | tm1 Dhrystones/s | tm1 speedup | tm1 efficiency | tm2 Dhrystones/s | tm2 speedup | tm2 "
    "efficiency |";
const std::string rates_rule = "| ---: | --- | ---: | ---: | ---: | ---: | ---: | ---: |";
const std::string rates_rows[] = {
    "| seq | shared | 800 [790-810] | - | - | 800 [795-805] | - | - |",
    "| seq | private | 1000 [990-1010] | - | - | 1000 [1000-1000] | - | - |",
    "| 1 | shared | 800 [790-805] | 1.000 | 1.000 | 800 [795-810] | 1.000 | 1.000 |",
    "| 1 | private | 1000 [990-1010] | 1.000 | 1.000 | 1000 [990-1005] | 1.000 | 1.000 |",
    "| 4 | shared | 1200 [1000-1300]* | 1.500 | 0.375 | 2000 [1900-2100] | 2.500 | 0.625 |",
    "| 4 | private | 2000 [1900-2100] | 2.000 | 0.500 | 2800 [2700-2900] | 2.800 | 0.700 |",
};
// Printed when there are enough runs for intervals; with three runs each the heading below takes
// its place. Tests search for the whole line, so it must match to the letter.
const std::string verdict_heading =
    "tm2/tm1, ratio of the medians, and what its interval across the whole report says: faster "
    "or slower where it leaves out 1, the same where it lies within 5%, else not decided:";
// Three runs each bound no interval across the report's cells.
const std::string ratios_heading =
    "tm2/tm1, ratio of the medians; too few runs for intervals (see the end of the report):";
const std::string footnote =
    "* noisy: the fastest of the cell's runs (K = 3 per driver) was more than 25% faster than the slowest; its "
    "median is uncertain.";

TEST_F(ReportPrivate, PrivateRowsAndLinesBesideTheShared) {
  ToolRun run = report();
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(text_lines(run.out)[2],
            "Private state: 3 runs of each driver, interleaved with the shared ones, from ./runs/private");
  std::vector<std::string> want = {"## 1000 iterations", "", rates_header, rates_rule};
  want.insert(want.end(), std::begin(rates_rows), std::end(rates_rows));
  // The ratios stay within one state: 2000 / 1200 = 1.667 shared and 2800 / 2000 = 1.400 private.
  want.insert(want.end(), {"", footnote, "", ratios_heading, "- 1 thread, shared: 1.000", "- 1 thread, private: 1.000",
                           "- 4 threads, shared: 1.667", "- 4 threads, private: 1.400", ""});
  EXPECT_EQ(pass_of(run.out, "1000"), want) << run.out;
  // A pass with failed shared runs and clear private ones.
  std::vector<std::string> third = pass_of(run.out, "2000");
  // Heading, blank line, table header, rule and two seq rows come first, so the rows for 1 and 4
  // threads sit at 6 to 9 and the pass needs at least 10 lines.
  ASSERT_GE(third.size(), 10u) << run.out;
  // One surviving run gives a median without a range, and 900 / 1000 = 0.900. With no tm2 run left
  // the cell reads failed, and its speedup and efficiency are dashes.
  EXPECT_EQ(third[6], "| 1 | shared | 900 (2 of 3 failed) | 0.900 | 0.900 | failed | - | - |");
  EXPECT_EQ(third[7], "| 1 | private | 1000 [1000-1000] | 1.000 | 1.000 | 1000 [1000-1000] | 1.000 | 1.000 |");
  EXPECT_EQ(third[8], "| 4 | shared | 3100 [3000-3200] | 3.100 | 0.775 | 1000 [1000-1000] | 1.000 | 0.250 |");
  EXPECT_EQ(third[9], "| 4 | private | 4000 [3900-4100] | 4.000 | 1.000 | 4000 [4000-4000] | 4.000 | 1.000 |");
}

TEST_F(ReportPrivate, TracesOfBothStatesGiveReasonsAndRowsForEach) {
  ASSERT_TRUE(traces_fixture_write(folder, true));
  // Enough runs of both series for verdicts.
  ASSERT_TRUE(series_fixture_widen(folder, "runs", 6));
  // The private folder is a series of its own and has to be widened as well, or its lines would
  // lack intervals.
  ASSERT_TRUE(series_fixture_widen(folder, "runs/private", 6));
  ToolRun run = report();
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> pass = pass_of(run.out, "1000");
  auto lines = std::find(pass.begin(), pass.end(), verdict_heading);
  ASSERT_NE(lines, pass.end()) << run.out;
  // The verdict follows from the interval: 0.994 to 1.013 lies within 5% of 1, while 1.538 to
  // 2.000 leaves out 1. The reason after the colon comes from the traced rows checked further
  // down: 3.00 cores busy against 0.600, and work per iteration of 12.0 / 6.00 = 2.00 times. For
  // the private state both work figures are 1.00, hence "about as costly".
  EXPECT_EQ(
      std::vector<std::string>(lines + 1, lines + 5),
      (std::vector<std::string>{
          "- 1 thread, shared: 1.000, the same within 5% (0.994 to 1.013)",
          "- 1 thread, private: 1.000, the same within 5% (0.990 to 1.010)",
          "- 4 threads, shared: 1.667, tm2 faster (1.538 to 2.000): 3.00 cores busy against 0.600, each iteration "
          "2.00x costlier",
          "- 4 threads, private: 1.400, tm2 faster (1.333 to 1.474): 2.86 cores busy against 2.00, each "
          "iteration about as costly"}))
      << run.out;
  auto table = std::find(pass.begin(), pass.end(), "### Where the time goes");
  ASSERT_NE(table, pass.end()) << run.out;
  // The slice below ends at table + 12, so fewer lines would read past the end of the pass.
  ASSERT_GE(pass.end() - table, 12) << run.out;
  EXPECT_EQ(table[2],
            "From traced runs apart from the timed ones (1 to 2 runs of each cell, 1 to 2 runs of the sequential "
            "program): cores busy = chunk CPU time / wall time, work per iteration = chunk CPU time per iteration / "
            "the sequential loop's, speedup = cores busy / work per iteration.");
  // Rows are grouped by state first, unlike the rates table, which pairs the states at each thread
  // count. The columns check each other: for shared tm1 at 4 threads the speedup is 0.600 / 6.00 =
  // 0.100, and 20.0% + 5.0% + 19.0% make the 44.0% with no chunk running.
  EXPECT_EQ(
      std::vector<std::string>(table + 4, table + 12),
      (std::vector<std::string>{
          ("| Runtime | State | Threads | Speedup | Cores busy | Work per iteration | No chunk running | before / "
           "between / after | Waiting for a core | Cores used | Mean chunk |"),
          "| --- | --- | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: |",
          "| tm1 | shared | 1 | 0.714 | 0.714 | 1.00 | 28.6% | 14.3% / 0.0% / 14.3% | 0.0% | 1 | 1.00 ms |",
          "| tm2 | shared | 1 | 0.800 | 0.840 | 1.05 | 16.0% | 8.0% / 0.0% / 8.0% | 0.0% | 1 | 1.05 ms |",
          "| tm1 | shared | 4 | 0.100 | 0.600 | 6.00 | 44.0% | 20.0% / 5.0% / 19.0% | 30.2% | 4 | 2.15 ms |",
          "| tm2 | shared | 4 | 0.250 | 3.00 | 12.0 | 25.0% | 12.5% / 0.0% / 12.5% | 0.0% | 4 | 3.00 ms |",
          "| tm1 | private | 4 | 2.00 | 2.00 | 1.00 | 50.0% | 10.0% / 0.0% / 40.0% | 0.0% | 4 | 250 us |",
          "| tm2 | private | 4 | 2.86 | 2.86 | 1.00 | 28.6% | 14.3% / 0.0% / 14.3% | 0.0% | 4 | 250 us |"}))
      << run.out;
}

TEST_F(ReportPrivate, APrivateSeriesThatCannotBeUsedIsLeftOut) {
  struct Case {
    const char* what;
    const char* file;
    const char* text;  // nullptr: remove the file
    std::string error;
  };
  const std::string dir = "./runs/private";
  // The first member has four passes where the list has three. A surplus pass cannot come from a
  // run that was cut, so it is taken as a different list. The second has two numbers on a line
  // that needs four: n, the sequential rate and the rates at 1 and 4 threads.
  const Case cases[] = {
      {"a member of other lists", "runs/private/rv2tm1.2.txt", "1000 1 1 1\n\n0 0 0 0\n\n2000 1 1 1\n\n5 1 1 1\n\n",
       dir + "/rv2tm1.2.txt holds 4 passes, but ./runs/private/geninput.txt has 3: they come from different lists"},
      {"a malformed member", "runs/private/rv2tm2.1.txt", "1000 1000\n\n",
       dir + "/rv2tm2.1.txt:1: expected 4 numbers (n, the sequential rate and 2 parallel rates for the thread list), "
             "found 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both cases share one folder, so the private series is written afresh to undo the damage of
    // the case before.
    ASSERT_TRUE(private_fixture_write(folder));
    if (c.text)
      ASSERT_TRUE(report_folder_write(folder, c.file, c.text));
    else
      ASSERT_EQ(std::remove(report_folder_path(folder, c.file).c_str()), 0);
    ToolRun run = report_tool_run(folder, {"--json", "out.json"}, empty_path(folder));
    // The exit status is 1 even though the shared report is printed in full and the export is
    // written.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tv2report: " + c.error + "\ntv2report: the report goes on without the private state\n");
    // The shared report as it is without a private series.
    EXPECT_TRUE(has(run.out, "\n| 4 | 1200 [1000-1300]* | 1.500 | 0.375 | 2000 [1900-2100] | 2.500 | 0.625 |\n"))
        << run.out;
    // With one state left the line drops its state label: "4 threads", not "4 threads, shared".
    EXPECT_TRUE(has(run.out, "\n- 4 threads: 1.667\n")) << run.out;
    EXPECT_FALSE(has(run.out, "private")) << run.out;
    EXPECT_GT(report_folder_size(folder, "out.json"), 0);
  }
}

// The private series left out takes its traced rows with it: where the time goes shows the
// shared state alone, without a State column, as a series without a private state would.
TEST_F(ReportPrivate, APrivateSeriesLeftOutLeavesNoTracedRows) {
  // Traces of both states are written, so the missing private rows below come from the unusable
  // series and not from a lack of traces.
  ASSERT_TRUE(traces_fixture_write(folder, true));
  ASSERT_TRUE(report_folder_write(folder, "runs/private/rv2tm2.1.txt", "1000 1000\n\n"));
  ToolRun run = report();
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(has(run.err, "tv2report: the report goes on without the private state\n")) << run.err;
  EXPECT_TRUE(has(run.out, "\n| Runtime | Threads | Speedup |")) << run.out;
  // The figures equal the shared tm2 row at 4 threads in the test with both states; leaving out
  // the private series changes the columns, not the values.
  EXPECT_TRUE(has(run.out, "\n| tm2 | 4 | 0.250 | 3.00 | 12.0 |")) << run.out;
  EXPECT_FALSE(has(run.out, "private")) << run.out;
}

// A private run that failed or was cut (a stop signal while it ran) costs that run alone: the
// private state stays, with the run failed in the cells it lacks.
TEST_F(ReportPrivate, APrivateRunMissingOrCutCountsAsFailed) {
  struct Case {
    const char* what;
    const char* text;  // of runs/private/rv2tm1.3.txt; nullptr: removed
    std::string note;
    std::string row;  // of the 2000-iteration table
  };
  const std::string dir = "./runs/private";
  // Both cases cost run 3 its 2000-iteration pass, so they expect the same row. The full series
  // has 4000 [3900-4100] there; without the 4100 of run 3, the median of 3900 and 4000 is 3950.
  // The cut file keeps its complete first pass, so the note names the pass of 0 iterations as the
  // first one lacking.
  const Case cases[] = {
      {"missing", nullptr,
       dir + "/rv2tm1.3.txt is missing; the series has 3 runs of each driver, and run 3 of tm1 counts as failed",
       "| 4 | private | 3950 [3900-4000] (1 of 3 failed) |"},
      {"cut after its first pass", "1000 990 1010 1900\n\n",
       dir + "/rv2tm1.3.txt holds 1 of the 3 passes of " + dir +
           "/geninput.txt: its run stopped before the pass of 0 iterations; the passes it lacks count as failed",
       "| 4 | private | 3950 [3900-4000] (1 of 3 failed) |"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(private_fixture_write(folder));
    if (c.text)
      ASSERT_TRUE(report_folder_write(folder, "runs/private/rv2tm1.3.txt", c.text));
    else
      ASSERT_EQ(std::remove(report_folder_path(folder, "runs/private/rv2tm1.3.txt").c_str()), 0);
    ToolRun run = report_tool_run(folder, {"--json", "out.json"}, empty_path(folder));
    // A lost run is a note and leaves the status at 0, unlike a malformed file, which gives 1 and
    // drops the private state.
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "tv2report: note: " + c.note + "\n");
    std::vector<std::string> table = section(run.out, "## 2000 iterations");
    // The expected row stops after the tm1 cell, so lines are compared by prefix and the speedups
    // and tm2 cells are left unchecked.
    EXPECT_TRUE(std::any_of(table.begin(), table.end(), [&](const std::string& line) {
      return line.rfind(c.row, 0) == 0;
    })) << run.out;
    EXPECT_TRUE(has(file_text(report_folder_path(folder, "out.json")), "\"state\": \"private\""));
  }
}

}  // namespace
