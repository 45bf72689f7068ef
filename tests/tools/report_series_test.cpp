// tv2report on a series in runs/: every cell over the runs, noisy marks, the runtime
// verdicts, the start-up line, and series members that are missing or malformed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "machine_line.h"
#include "report_folder.h"
#include "series_fixture.h"

namespace {

using ReportSeries = SeriesFolderTest;

// Pins the text of a three-run report pass by pass. At 4 threads and 1000 iterations, tm2's 2000
// over the sequential 800 is 2.500, and over 4 threads 0.625; tm1's fastest run is 30% above its
// slowest, past the 25% limit, hence the star and the footnote.
TEST_F(ReportSeries, CellsAreMedianAndRangeWithVerdicts) {
  ToolRun run = report_tool_run(folder, {}, empty_path(folder));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");

  std::vector<std::string> lines = text_lines(run.out);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0].rfind("Machine: ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1], "Series: 3 runs of each driver, interleaved (tm2, tm1, tm2, ...), from ./runs");
  // The sequential run of 1000 iterations at a median of 800/s takes 1250 ms; 25 ms is 2.0% of it.
  EXPECT_EQ(lines[2],
            "Start-up: seq 25.00 ms, tm1 0.60 ms, tm2 0.70 ms (median of 51 runs each of dry 1 0); "
            "2.0% of the 1000-iteration sequential run");

  const std::string header =
      "| Threads | tm1 Dhrystones/s | tm1 speedup | tm1 efficiency | tm2 Dhrystones/s | tm2 speedup | tm2 efficiency |";
  const std::string rule = "| ---: | ---: | ---: | ---: | ---: | ---: | ---: |";
  // 3 runs each cannot reach a verdict across the report's 3 cells with something to compare.
  const std::string verdict_heading =
      "tm2/tm1, ratio of the medians; too few runs for intervals (see the end of the report):";
  const std::string footnote =
      "* noisy: the fastest of the cell's runs (K = 3 per driver) was more than 25% faster than the slowest; its "
      "median is uncertain.";
  EXPECT_EQ(section(run.out, "## 1000 iterations"),
            (std::vector<std::string>{
                "## 1000 iterations", "", header, rule, "| seq | 800 [790-810] | - | - | 800 [795-805] | - | - |",
                "| 1 | 800 [790-805] | 1.000 | 1.000 | 800 [795-810] | 1.000 | 1.000 |",
                "| 4 | 1200 [1000-1300]* | 1.500 | 0.375 | 2000 [1900-2100] | 2.500 | 0.625 |", "", footnote, "",
                verdict_heading, "- 1 thread: 1.000", "- 4 threads: 1.667", ""}));
  // A pass of 0 iterations shows its rates as 0, not as failed.
  EXPECT_EQ(
      section(run.out, "## 0 iterations"),
      (std::vector<std::string>{"## 0 iterations", "", header, rule, "| seq | 0 | - | - | 0 | - | - |",
                                "| 1 | 0 | - | - | 0 | - | - |", "| 4 | 0 | - | - | 0 | - | - |", "", verdict_heading,
                                "- 1 thread: -, nothing to compare", "- 4 threads: -, nothing to compare", ""}));
  // Failed runs are left out of a cell and counted; no footnote without a noisy cell.
  std::vector<std::string> third = section(run.out, "## 2000 iterations");
  EXPECT_EQ(std::vector<std::string>(third.begin(), third.begin() + 7),
            (std::vector<std::string>{"## 2000 iterations", "", header, rule,
                                      "| seq | 1000 [1000-1000] | - | - | 1000 [1000-1000] | - | - |",
                                      "| 1 | 900 (2 of 3 failed) | 0.900 | 0.900 | failed | - | - |",
                                      "| 4 | 3100 [3000-3200] | 3.100 | 0.775 | 1000 [1000-1000] | 1.000 | 0.250 |"}));
  // Rates on both sides exist for 1 and 4 threads at 1000 iterations and for 4 threads at 2000,
  // which makes the 3 cells. The bar is then 0.1 / 3 = 3.3%: 3 against 3 runs reach 2 / 20 = 10%
  // at best, 4 against 4 reach 2 / 70 = 2.9%, so 4 would do. These closing lines concern the whole
  // report and show up here because this pass is the last.
  EXPECT_EQ(std::vector<std::string>(third.begin() + 7, third.end()),
            (std::vector<std::string>{"", verdict_heading, "- 1 thread: -, nothing to compare", "- 4 threads: 0.323",
                                      "", "3 runs each are too few for an interval across 3 cells; tv2runs 4 would do.",
                                      "", "No chart: gnuplot is not installed (apt-get install gnuplot-nox)."}));
}

TEST_F(ReportSeries, EnoughRunsGiveVerdictsAndSayWhatTheyPromise) {
  // Five rounds of one pass: at 1 thread the two interleave, at 4 tm2's runs are all above
  // tm1's and at 8 all below, a round's two runs rising and falling together. Across 3 cells
  // each has 0.1 / 3; the rounds' correlation, pooled over the cells, narrows the count of
  // pairs, so the chance of any verdict if nothing differed is the three sizes the rounds rule
  // gives, 6.6% (the two-sample rule's 3 x 8 / 252 would be 9.52%).
  ASSERT_TRUE(series_fixture_clear(folder));
  ToolRun run = report_tool_run(folder, {}, empty_path(folder));
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> lines = section(run.out, "## 1000 iterations");
  auto heading = std::find(lines.begin(), lines.end(),
                           "tm2/tm1, ratio of the medians, and what its interval across the whole report says: faster "
                           "or slower where it leaves out 1, the same where it lies within 5%, else not decided:");
  ASSERT_NE(heading, lines.end()) << run.out;
  EXPECT_EQ(
      std::vector<std::string>(heading + 1, lines.end()),
      (std::vector<std::string>{
          "- 1 thread: 1.001, the same within 5% (0.989 to 1.014)", "- 4 threads: 1.667, tm2 faster (1.538 to 1.950)",
          "- 8 threads: 0.551, tm2 slower (0.510 to 0.600)", "",
          ("Across this report's 3 cells, with a rank interval of each ratio and the 1-in-10 error split across them, "
           "chance alone puts some true ratio outside its interval, or calls some cell different where nothing "
           "differs, at most 10.0% of the time, and 6.6% for these run counts."),
          "", "No chart: gnuplot is not installed (apt-get install gnuplot-nox)."}));
}

TEST_F(ReportSeries, TheSeriesWinsOverTheSingleFiles) {
  // The drivers' own files and list beside runs/ say something else; the series is what counts.
  ASSERT_TRUE(report_folder_write(folder, "gencount.txt", "8\n"));
  // Taken as a driver's results, this line would be a pass of 5 iterations, so the absence of that
  // heading shows that the file was not used.
  ASSERT_TRUE(report_folder_write(folder, "rv2tm1.txt", "5 5 5\n\n"));
  ToolRun run = report_tool_run(folder, {}, empty_path(folder));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("| 4 | 1200 [1000-1300]* |"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("## 5 iterations"), std::string::npos) << run.out;
}

TEST_F(ReportSeries, AMalformedMemberIsNamedAndStopsTheReport) {
  struct Case {
    const char* what;
    const char* file;
    const char* text;
    std::string message;
  };
  const std::string runs = folder.root + "/run/runs/";
  const Case cases[] = {
      {"a malformed member", "runs/rv2tm2.3.txt", "1000 795 810 1900\n\n0 0 0\n",
       "tv2report: " + runs +
           "rv2tm2.3.txt:3: expected 4 numbers (n, the sequential rate and 2 parallel rates for the thread list), "
           "found 3\n"},
      {"a member of another list", "runs/rv2tm2.3.txt", "1000 795 810 1900\n\n7 0 0 0\n\n2000 1000 0 1000\n\n",
       "tv2report: " + runs + "rv2tm1.1.txt:3 has iteration count 0 but " + runs +
           "rv2tm2.3.txt:3 has 7; the two files come from different lists\n"},
      {"a malformed start-up file", "runs/startup.txt", "rounds 51\nseq fast\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(series_fixture_write(folder));
    ASSERT_TRUE(report_folder_write(folder, c.file, c.text));
    ToolRun run = report_tool_run(folder, {"--json", "out.json", folder.root + "/run"}, empty_path(folder));
    EXPECT_EQ(run.status, 1);
    if (!c.message.empty())
      EXPECT_EQ(run.err, c.message);
    else
      EXPECT_NE(run.err.find(runs + "startup.txt:2"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(report_folder_size(folder, "out.json"), -1);
  }
}

// A run that failed (no file), was cut (a file short of the list) or a file numbered far past
// the rounds is named in one note, and the rest of the series is reported: the run counts as
// failed in every cell it lacks.
TEST_F(ReportSeries, AMissingOrCutRunIsNamedAndCountsAsFailed) {
  struct Case {
    const char* what;
    const char* file;
    const char* text;  // nullptr: remove the file
    std::string note;
    std::string row;  // a row of the 1000-iteration table that shows the run failed
  };
  const std::string runs = folder.root + "/run/runs/";
  const Case cases[] = {
      {"a member missing", "runs/rv2tm1.2.txt", nullptr,
       runs + "rv2tm1.2.txt is missing; the series has 3 runs of each driver, and run 2 of tm1 counts as failed",
       "| 1 | 803 [800-805] (1 of 3 failed) |"},
      {"an empty member", "runs/rv2tm1.3.txt", "",
       runs + "rv2tm1.3.txt holds 0 of the 3 passes of " + runs +
           "geninput.txt: its run stopped before the pass of 1000 iterations; the passes it lacks count as failed",
       "| 1 | 795 [790-800] (1 of 3 failed) |"},
      {"a member short of its last pass", "runs/rv2tm2.2.txt", "1000 800 800 2100\n\n0 0 0 0\n\n",
       runs + "rv2tm2.2.txt holds 2 of the 3 passes of " + runs +
           "geninput.txt: its run stopped before the pass of 2000 iterations; the passes it lacks count as failed",
       "| 1 | 800 [790-805] | 1.000 | 1.000 | 800 [795-810] | 1.000 | 1.000 |"},
      {"a member with a stray number", "runs/rv2tm2.2147483647.txt", "1000 800 800 2100\n\n",
       runs + "rv2tm2.2147483647.txt is past the 3 rounds of the series, and left out",
       "| 1 | 800 [790-805] | 1.000 | 1.000 | 800 [795-810] | 1.000 | 1.000 |"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::remove(report_folder_path(folder, "runs/rv2tm2.2147483647.txt").c_str());
    ASSERT_TRUE(series_fixture_write(folder));
    if (c.text)
      ASSERT_TRUE(report_folder_write(folder, c.file, c.text));
    else
      ASSERT_EQ(std::remove(report_folder_path(folder, c.file).c_str()), 0);
    ToolRun run = report_tool_run(folder, {"--json", "out.json", folder.root + "/run"}, empty_path(folder));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "tv2report: note: " + c.note + "\n");
    EXPECT_TRUE(has(run.out, "Series: 3 runs of each driver")) << run.out;
    EXPECT_TRUE(has(run.out, "\n" + c.row)) << run.out;
    EXPECT_GT(report_folder_size(folder, "out.json"), 0);
  }
}

// A start-up file that is absent costs only a note and the Start-up line, with status 0, whereas a
// malformed one stops the report with status 1.
TEST_F(ReportSeries, MissingStartupIsANote) {
  ASSERT_EQ(std::remove(report_folder_path(folder, "runs/startup.txt").c_str()), 0);
  ToolRun run = report_tool_run(folder, {}, empty_path(folder));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "tv2report: note: ./runs/startup.txt is missing; the report goes on without the start-up\n");
  EXPECT_EQ(run.out.find("Start-up:"), std::string::npos) << run.out;
}

// A series that kept its machine is reported on it, wherever the report is made; one that
// kept none, as on the machine the report runs on.
TEST_F(ReportSeries, TheMachineIsTheOneTheSeriesRanOn) {
  struct Case {
    const char* what;
    const char* file;  // runs/machine.txt, none when null
    std::string machine;
    std::string err;
  };
  const Case cases[] = {
      {"kept", "cpu Test CPU 9\ncores 2 15\ncompiler GNU 1.0\nflags -O1 -g\n",
       "Test CPU 9, 2 of 15 cores usable; GNU 1.0, flags -O1 -g", ""},
      {"none kept", nullptr, machine_line(), ""},
      {"kept malformed", "cpu Test CPU 9\ncores 2\ncompiler GNU 1.0\nflags -O1\n", machine_line(),
       "tv2report: ./runs/machine.txt:2: expected the cores usable and the cores online, 1 <= usable <= online, not "
       "'2'; the report names the machine it runs on instead\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::remove(report_folder_path(folder, "runs/machine.txt").c_str());
    if (c.file) {
      ASSERT_TRUE(report_folder_write(folder, "runs/machine.txt", c.file));
    }
    ToolRun run = report_tool_run(folder, {"--json", "out.json"}, empty_path(folder));
    EXPECT_EQ(run.status, c.err.empty() ? 0 : 1);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "Machine: " + c.machine);
    const std::string json = file_text(report_folder_path(folder, "out.json"));
    EXPECT_TRUE(has(json, "\"machine\": \"" + c.machine + "\"")) << json;
    // The machine kept goes with the export, field by field, for a later report to compare against.
    EXPECT_EQ(has(json, "\"series_machine\""), c.err.empty() && c.file != nullptr) << json;
  }
}

// A plan whose last look comes before the series' last run: the answers read the runs up to
// that look, and a note says so beside the medians of every run.
TEST_F(ReportSeries, RunsPastThePlansLastLookAreNoted) {
  ASSERT_TRUE(series_fixture_clear(folder));
  struct Case {
    const char* looks;
    std::string err;
  };
  const Case cases[] = {
      {"looks 2 3\nmargin 5\n",
       "tv2report: note: ./runs/looks.txt plans its last look at 3 runs of each driver, but the series has 5: the "
       "intervals read runs 1 to 3, the medians every run\n"},
      {"looks 3 5\nmargin 5\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.looks);
    ASSERT_TRUE(report_folder_write(folder, "runs/looks.txt", c.looks));
    ToolRun run = report_tool_run(folder, {}, empty_path(folder));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, c.err);
    EXPECT_TRUE(has(run.out, "Series: 5 runs of each driver")) << run.out;
  }
}

}  // namespace
