// --json and --csv export of a series, the JSON read back as a baseline, and baselines
// or export paths that are unusable.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "report_folder.h"
#include "series_fixture.h"

namespace {

// Eighteen columns: the first six, variant to state, are filled for every run, and the twelve
// after them come from traced runs. The tests below split a row at that place, so a new column has
// to move their numbers too.
const std::string csv_header =
    "variant,iterations,threads,run,rate,state,traced_runs,busy_cores,work_per_iteration,speedup,no_chunk_share,"
    "no_chunk_before_share,no_chunk_between_share,no_chunk_after_share,waiting_share,cores_used,mean_chunk_ns,"
    "short_chunks";

// The fields of a CSV line, empty ones included.
std::vector<std::string> csv_fields(const std::string& line) {
  // Starts with one empty field, and each comma opens another, so "a,,b" gives three fields and a
  // trailing comma gives an empty last one. Quotes get no special treatment: a comma inside quotes
  // would split the field.
  std::vector<std::string> fields(1);
  for (char c : line) {
    if (c == ',')
      fields.emplace_back();
    else
      fields.back() += c;
  }
  return fields;
}

class ReportExport : public SeriesFolderTest {
 protected:
  // Runs the report with a PATH that leads to no gnuplot. It then prints that there is no chart
  // and still exits with 0, so these tests give the same result whether or not gnuplot is
  // installed.
  ToolRun report(const std::vector<std::string>& args) { return report_tool_run(folder, args, empty_path(folder)); }
};

TEST_F(ReportExport, JsonHoldsTheWholeSeries) {
  ToolRun run = report({"--json", "series.json"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(has(run.out, "Series written to series.json\n")) << run.out;

  // The last argument turns exceptions off: broken JSON gives a discarded value, which the next
  // line catches, instead of throwing out of the test.
  nlohmann::json root = nlohmann::json::parse(file_text(report_folder_path(folder, "series.json")), nullptr, false);
  ASSERT_FALSE(root.is_discarded());
  EXPECT_EQ(root["format"], "tv2 series");
  // The machine is compared with the report's own first line, since it depends on where the test
  // runs.
  EXPECT_EQ(root["machine"], text_lines(run.out)[0].substr(std::string("Machine: ").size()));
  EXPECT_TRUE(root["date"].is_string());
  EXPECT_EQ(root["runs"], 3);
  // The pass of 0 iterations is exported like the others, and its cells count in the numbering
  // used below.
  EXPECT_EQ(root["lists"]["iterations"], nlohmann::json({1000, 0, 2000}));
  EXPECT_EQ(root["lists"]["threads"], nlohmann::json({1, 4}));
  EXPECT_EQ(root["startup_ms"]["rounds"], 51);
  EXPECT_DOUBLE_EQ(root["startup_ms"]["seq"].get<double>(), 25.0);
  EXPECT_DOUBLE_EQ(root["startup_ms"]["tm2"].get<double>(), 0.7);

  // 3 passes x 2 variants x (seq + 2 thread counts).
  const nlohmann::json& cells = root["cells"];
  // Cells are ordered by pass, then variant, then seq and the thread counts, so an index is pass x
  // 6 + variant x 3 + column: 5 is the first pass of tm2 at 4 threads, 13 the third pass of tm1 at
  // 1 thread, 16 the same for tm2.
  ASSERT_EQ(cells.size(), 18u);
  EXPECT_EQ(cells[0],
            nlohmann::json::parse(R"({"variant": "tm1", "state": "shared", "iterations": 1000, "threads": "seq",
      "rates": [800, 810, 790], "median": 800.0, "min": 790, "max": 810})"));
  // tm2's cells carry the answer against tm1's: three runs each bound no interval; four would
  // decide this one, tm2 faster.
  EXPECT_EQ(cells[5], nlohmann::json::parse(R"({"variant": "tm2", "state": "shared", "iterations": 1000, "threads": 4,
      "rates": [2000, 2100, 1900], "median": 2000.0, "min": 1900, "max": 2100,
      "against_tm1": {"ratio": 1.6666666666666667, "low": null, "high": null, "answer": "open",
                      "deciding_runs": 4, "deciding_answer": "faster"}})"));
  // What would decide the open cells (the three with something to compare): a series of them
  // alone, and about how long it takes.
  EXPECT_EQ(root["deciding"]["open"], 3);
  // Only the kind of number and its sign are checked here; the figures for this series, 4 runs and
  // some 53 seconds, are checked in the test of the baseline with many runs.
  EXPECT_TRUE(root["deciding"]["runs"].is_number_integer()) << root["deciding"];
  EXPECT_GT(root["deciding"]["seconds"].get<double>(), 0) << root["deciding"];
  // A series kept without a plan of looks was looked at once, at its runs.
  EXPECT_EQ(root["plan"], nlohmann::json::parse(R"({"looks": [3], "margin_percent": 5})"));
  // Failed runs stay in the rates; the statistics leave them out.
  EXPECT_EQ(cells[13], nlohmann::json::parse(R"({"variant": "tm1", "state": "shared", "iterations": 2000, "threads": 1,
      "rates": [0, 0, 900], "median": 900.0, "min": 900, "max": 900})"));
  // Every run of this cell failed, so there is no median. It has to be null: a 0 would read as a
  // measured rate.
  EXPECT_EQ(cells[16]["median"], nullptr);
}

TEST_F(ReportExport, CsvHasOneRowPerRunAndCell) {
  ToolRun run = report({"--csv", "series.csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> lines = text_lines(file_text(report_folder_path(folder, "series.csv")));
  // One heading, then a row for each of the 18 cells in each of the 3 runs, failed runs included:
  // 55 lines.
  ASSERT_EQ(lines.size(), 1u + 18 * 3);
  EXPECT_EQ(lines[0], csv_header);
  // Without traced runs, the columns after the state stay empty.
  std::vector<std::vector<std::string>> rows;
  for (size_t i = 1; i < lines.size(); ++i) {
    std::vector<std::string> fields = csv_fields(lines[i]);
    ASSERT_EQ(fields.size(), 18u) << lines[i];
    // Empty, not 0: a reader of the file can tell a figure that was not traced from one that was
    // traced as nothing.
    EXPECT_EQ(std::vector<std::string>(fields.begin() + 6, fields.end()), std::vector<std::string>(12)) << lines[i];
    rows.push_back(std::vector<std::string>(fields.begin(), fields.begin() + 6));
  }
  EXPECT_EQ(rows[0], (std::vector<std::string>{"tm1", "1000", "seq", "1", "800", "shared"}));
  EXPECT_EQ(rows[1], (std::vector<std::string>{"tm1", "1000", "seq", "2", "810", "shared"}));
  EXPECT_EQ(rows[8], (std::vector<std::string>{"tm1", "1000", "4", "3", "1200", "shared"}));
  // Rows are numbered cell x 3 + run, both from 0, so 41 is cell 13 in its third run, the only one
  // of the three that did not fail.
  EXPECT_EQ(rows[41], (std::vector<std::string>{"tm1", "2000", "1", "3", "900", "shared"}));
  EXPECT_EQ(rows.back(), (std::vector<std::string>{"tm2", "2000", "4", "3", "1000", "shared"}));
}

TEST_F(ReportExport, JsonReadBackAsABaseline) {
  // The baseline is the untouched fixture series, written by the report itself, so the test covers
  // writing and reading of the format together.
  ASSERT_EQ(report({"--json", "before.json"}).status, 0);
  // The next series: tm1 at 4 threads twice as fast, tm2 at 4 threads a tenth slower.
  ASSERT_TRUE(report_folder_write(folder, "runs/rv2tm1.1.txt", "1000 800 800 2000\n\n0 0 0 0\n\n2000 1000 0 3000\n\n"));
  ASSERT_TRUE(report_folder_write(folder, "runs/rv2tm1.2.txt", "1000 810 790 2600\n\n0 0 0 0\n\n2000 1000 0 3100\n\n"));
  ASSERT_TRUE(
      report_folder_write(folder, "runs/rv2tm1.3.txt", "1000 790 805 2400\n\n0 0 0 0\n\n2000 1000 900 3200\n\n"));
  // Only the first run of tm2 changes, from 2000 to 1800 at 4 threads. With 2100 and 1900 kept
  // from the fixture the median falls from 2000 to 1900, which is the 0.950 expected below.
  ASSERT_TRUE(report_folder_write(folder, "runs/rv2tm2.1.txt", "1000 805 795 1800\n\n0 0 0 0\n\n2000 1000 0 1000\n\n"));

  // The same file as baseline and as export: the baseline is read before it is replaced.
  ToolRun run = report({"--baseline", "before.json", "--json", "before.json"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> lines = text_lines(run.out);
  auto start = std::find(lines.begin(), lines.end(), "## Against the baseline before.json");
  ASSERT_NE(start, lines.end()) << run.out;
  // The section is cut out from its heading to the line about the chart, so the fixed positions
  // used below count from the heading.
  std::vector<std::string> section(
      start, std::find(start, lines.end(), "No chart: gnuplot is not installed (apt-get install gnuplot-nox)."));
  ASSERT_GE(section.size(), 24u) << run.out;
  // The 9 is the length of "Machine: ". The date in the middle of the line changes with every run,
  // so only its start and its last 24 characters are compared.
  EXPECT_EQ(section[2].rfind("Baseline: " + lines[0].substr(9) + "; ", 0), 0u) << section[2];
  EXPECT_EQ(section[2].substr(section[2].size() - 24), "; 3 runs of each driver.");
  EXPECT_EQ(
      std::vector<std::string>(section.begin() + 5, section.begin() + 12),
      (std::vector<std::string>{"| Variant | Iterations | Threads | now | baseline | now/baseline |",
                                "| --- | ---: | ---: | ---: | ---: | --- |", "| tm1 | 1000 | seq | 800 | 800 | 1.000 |",
                                "| tm1 | 1000 | 1 | 800 | 800 | 1.000 |", "| tm1 | 1000 | 4 | 2400 | 1200 | 2.000 |",
                                "| tm2 | 1000 | seq | 800 | 800 | 1.000 |", "| tm2 | 1000 | 1 | 800 | 800 | 1.000 |"}));
  // 1900 / 2000 is 0.950, checked apart from the rows above as the second of the two cells that
  // changed.
  EXPECT_EQ(section[12], "| tm2 | 1000 | 4 | 1900 | 2000 | 0.950 |");
  // 3 runs against 3 reach no verdict across this report: ratios only, and the section says why.
  EXPECT_EQ(section[3],
            "now/baseline is the ratio of the medians, without answers: 3 runs in the baseline against 3 now are too "
            "few across this report. The two series were not interleaved: a machine busier during one of them moves "
            "every cell the same way.");
  // Failed on both sides, the cell still gets its row, without a ratio; dropping it would hide
  // that it was run.
  EXPECT_TRUE(
      std::count(section.begin(), section.end(), "| tm2 | 2000 | 1 | failed | failed | -, nothing to compare |"));
  // Both series have the same cells, so neither of the lists of cells found in only one of them is
  // printed.
  EXPECT_FALSE(has(run.out, "Only ")) << run.out;
}

TEST_F(ReportExport, ACountThatRepeatsApartMeetsItsOwnBaselineCell) {
  // Threads 4, 1, 4: two cells of 4 threads per pass, told apart by their place.
  std::filesystem::remove_all(report_folder_path(folder, "runs"));
  // The fixture's folder is emptied first; otherwise its third run and its tm2 files would mix
  // with the two runs written here.
  std::filesystem::create_directory(report_folder_path(folder, "runs"));
  ASSERT_TRUE(report_folder_write(folder, "runs/gencount.txt", "4 1 4\n"));
  ASSERT_TRUE(report_folder_write(folder, "runs/geninput.txt", "1000\n"));
  ASSERT_TRUE(report_folder_write(folder, "runs/rv2tm1.1.txt", "1000 800 3000 800 5000\n\n"));
  ASSERT_TRUE(report_folder_write(folder, "runs/rv2tm1.2.txt", "1000 801 3001 801 5001\n\n"));
  ASSERT_EQ(report({"--json", "before.json"}).status, 0);
  // Only the second 4-thread cell changes.
  ASSERT_TRUE(report_folder_write(folder, "runs/rv2tm1.1.txt", "1000 800 3000 800 10000\n\n"));
  // The second run changes in step with the first, so the later cell has 10000 and 10002 now
  // against 5000 and 5001 in the baseline.
  ASSERT_TRUE(report_folder_write(folder, "runs/rv2tm1.2.txt", "1000 801 3001 801 10002\n\n"));
  ToolRun run = report({"--baseline", "before.json"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> lines = text_lines(run.out);
  std::vector<std::string> rows;
  // The rows are kept in the order printed. Paired by place, they give 3000.5 / 3000.5 = 1.000 and
  // 10001 / 5000.5 = 2.000; paired by thread count alone, the second would be held against 3000.5
  // and give 3.333.
  for (const std::string& line : lines)
    if (line.rfind("| tm1 | 1000 | 4 | ", 0) == 0) rows.push_back(line);
  // Two runs each: ratios without verdicts.
  EXPECT_EQ(rows, (std::vector<std::string>{"| tm1 | 1000 | 4 | 3001 | 3001 | 1.000 |",
                                            "| tm1 | 1000 | 4 | 10001 | 5001 | 2.000 |"}))
      << run.out;
}

TEST_F(ReportExport, CellsInOnlyOneAreListed) {
  // Written by hand: 1000 iterations on tm1 only, one cell that this series lacks and
  // one seq cell twice as slow, each run of it below every run now.
  ASSERT_TRUE(report_folder_write(folder, "old.json", R"({"format": "tv2 series", "version": 1,
    "machine": "old box", "date": "2026-01-01T00:00:00+0000", "runs": 2,
    "cells": [
      {"variant": "tm1", "iterations": 1000, "threads": "seq", "rates": [400, 401]},
      {"variant": "tm1", "iterations": 1000, "threads": 8, "rates": [5, 6]}
    ]})"));
  // The cells of this file name no state, and are still matched with the shared cells of the
  // series.
  ToolRun run = report({"--baseline", "old.json"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(has(run.out, "\nBaseline: old box; 2026-01-01T00:00:00+0000; 2 runs of each driver.\n")) << run.out;
  // The ratio is taken before rounding: the median of 400 and 401 is 400.5, printed as 401, and
  // 800 / 400.5 is 1.998, where 800 / 401 would give 1.995.
  EXPECT_TRUE(has(run.out, "\n| tm1 | 1000 | seq | 800 | 401 | 1.998 |\n")) << run.out;
  EXPECT_TRUE(has(run.out, "\nOnly in the baseline, not now: tm1 1000 iterations 8 threads.\n")) << run.out;
  // The text breaks off after a semicolon on purpose: more cells of the series follow, and this
  // test pins only the first three and how they are joined.
  EXPECT_TRUE(has(run.out,
                  "\nOnly now, not in the baseline: tm1 1000 iterations 1 thread; tm1 1000 iterations 4 threads; "
                  "tm2 1000 iterations seq; "))
      << run.out;
}

TEST_F(ReportExport, ABaselineOfManyRunsGivesVerdictsOfFivePercentOrMore) {
  // Eight runs each, every one below (or above) all three runs now: 3 against 8 bounds an interval
  // of each ratio within the report's share of the error, where the runtime comparisons, 3
  // against 3, can bound none. Different needs the whole interval 5% beyond 1: the tm2 cell, 9%
  // down with an interval from 0.861 to 0.954, may still be within the drift of 5%.
  ASSERT_TRUE(report_folder_write(folder, "many.json", R"({"format": "tv2 series", "version": 1,
    "machine": "old box", "date": "2026-01-01T00:00:00+0000", "runs": 8,
    "cells": [
      {"variant": "tm1", "iterations": 1000, "threads": "seq", "rates": [400, 401, 402, 403, 404, 405, 406, 407]},
      {"variant": "tm1", "iterations": 1000, "threads": 1, "rates": [770, 771, 772, 773, 774, 775, 776, 777]},
      {"variant": "tm2", "iterations": 1000, "threads": 4, "rates": [2200, 2201, 2202, 2203, 2204, 2205, 2206, 2207]}
    ]})"));
  ToolRun run = report({"--baseline", "many.json"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(has(run.out,
                  "\nnow/baseline is the ratio of the medians, and what its interval across the whole report says: "
                  "faster or slower where it lies wholly beyond 5% either way, the same where it lies within 5%, "
                  "else not decided. The two series were not interleaved: a machine busier during one of them "
                  "moves every cell the same way.\n"))
      << run.out;
  // The first row can be worked out by hand: the baseline's median is 403.5, and 800 / 403.5 =
  // 1.983. Its printed bounds match 790 / 406 = 1.946 and 810 / 401 = 2.020, one step in from the
  // widest ratios, 790 / 407 and 810 / 400. The second row's interval, 1.018 to 1.044, lies wholly
  // within 5% of 1 and so counts as the same.
  EXPECT_TRUE(has(run.out,
                  "\n| tm1 | 1000 | seq | 800 | 404 | 1.983, faster by more than 5% (1.946 to 2.020) |\n"
                  "| tm1 | 1000 | 1 | 800 | 774 | 1.034, the same within 5% (1.018 to 1.044) |\n"
                  "| tm2 | 1000 | 4 | 2000 | 2204 | 0.908, not decided: 0.861 to 0.954; about 16 runs of each driver "
                  "would decide it |\n"))
      << run.out;
  // These compare tm2 with tm1 inside this series, at 800 / 800 and 2000 / 1200. A long baseline
  // adds nothing to them: both sides still have three runs.
  EXPECT_TRUE(has(run.out,
                  "\n- 1 thread: 1.000, not decided: too few runs for an interval\n- 4 threads: 1.667, not decided: "
                  "too few runs for an interval\n"))
      << run.out;
  // The baseline's intervals bound, so the findings say what would decide the three tm2/tm1 cells
  // still open, in rounds timed from the medians: at 1000 iterations 1 thread 1000/800 + 1000/800
  // s, 4 threads 1000/2000 + 1000/1200, at 2000 4 threads 2000/1000 + 2000/3100, with the
  // programs' start-up (0.7 + 0.6 ms each), and the sequential runs of the three passes (1000/800
  // twice, 2000/1000 twice, 0 iterations) with 25 ms of start-up each: 13.1 s a round, 4 rounds.
  EXPECT_TRUE(
      has(run.out, "\n- 3 cells open: about 4 runs of each driver, some 53 seconds, would decide all of them.\n"))
      << run.out;
  // The 6 are the three tm2/tm1 cells that have something to compare and the three cells of the
  // baseline. The error is shared among them, so another baseline cell would change this text and
  // could widen the intervals above.
  EXPECT_TRUE(
      has(run.out,
          "\nAcross this report's 6 cells, with a rank interval of each ratio and the 1-in-10 error split across "
          "them, chance alone puts some true ratio outside its interval, or calls some cell different "
          "where nothing differs, at most 10.0% of the time, and 7.3% for these run counts.\n"))
      << run.out;
}

// A baseline from another machine (both series kept theirs, and they differ in cores usable,
// CPU, compiler or flags) is named as such before anything else, and no cell is called faster
// or slower against it: every one moved by the machine. Where either series kept no machine,
// nothing is compared by machine.
TEST_F(ReportExport, ABaselineFromAnotherMachineIsNamedFirstAndCallsNoCell) {
  // The machine as the series folder keeps it, in text; its cores line gives the usable ones first
  // and then those online. The same facts follow as JSON, the way an exported baseline keeps them.
  const std::string here = "cpu Test CPU\ncores 2 15\ncompiler GNU 12.2.0\nflags -O3\n";
  // A piece of an object rather than a whole one: it ends with a comma so that it can be put in
  // front of the cells below, and an empty string can take its place.
  const std::string kept_here =
      R"("series_machine": {"cpu": "Test CPU", "cores_usable": 2, "cores_online": 15, "compiler": "GNU 12.2.0", "flags": "-O3"},)";
  // Differs from the one above in the usable cores alone, 15 against 2, so a single differing fact
  // has to be enough to make it another machine.
  const std::string kept_there =
      R"("series_machine": {"cpu": "Test CPU", "cores_usable": 15, "cores_online": 15, "compiler": "GNU 12.2.0", "flags": "-O3"},)";
  // A cell whose verdict is certain when the machines agree, so its absence can only come from the
  // difference between them.
  const std::string called = "\n| tm1 | 1000 | seq | 800 | 404 | 1.983, faster by more than 5% (1.946 to 2.020) |\n";
  // The heading is part of the expected text: that is how the test checks that this finding comes
  // before all others.
  const std::string first_finding =
      "## Findings\n\n- The baseline many.json ran on another machine (Test CPU, 15 cores; GNU 12.2.0, flags -O3) than "
      "this series (Test CPU, 2 of 15 cores usable; GNU 12.2.0, flags -O3): each of its cells may differ by the "
      "machine alone, so none is called faster or slower against it.\n";
  struct Case {
    const char* what;
    bool machine_here;
    std::string kept;  // the baseline's series_machine, with its comma
    // Whether the baseline has to be named as another machine. True in the first case only, since
    // the comparison needs a machine kept on both sides.
    bool other;
  };
  const Case cases[] = {
      {"another machine", true, kept_there, true},
      {"the same machine", true, kept_here, false},
      {"a baseline that kept none", true, "", false},
      {"a series that kept none", false, kept_there, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts without a kept machine. The file of the round before would otherwise stay
    // and turn the last case, where the series kept none, into the first.
    std::remove(report_folder_path(folder, "runs/machine.txt").c_str());
    if (c.machine_here) {
      ASSERT_TRUE(report_folder_write(folder, "runs/machine.txt", here));
    }
    ASSERT_TRUE(report_folder_write(folder, "many.json",
                                    R"({"format": "tv2 series", "version": 1,
      "machine": "Test CPU, 15 cores; GNU 12.2.0, flags -O3", "date": "2026-01-01T00:00:00+0000", "runs": 8, )" +
                                        c.kept + R"(
      "cells": [
        {"variant": "tm1", "iterations": 1000, "threads": "seq", "rates": [400, 401, 402, 403, 404, 405, 406, 407]},
        {"variant": "tm1", "iterations": 1000, "threads": 1, "rates": [770, 771, 772, 773, 774, 775, 776, 777]},
        {"variant": "tm2", "iterations": 1000, "threads": 4, "rates": [2200, 2201, 2202, 2203, 2204, 2205, 2206, 2207]}
      ]})"));
    ToolRun run = report({"--baseline", "many.json"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Compared with a bool so that the same two lines check both directions: the finding appears
    // exactly where expected, and the verdict appears exactly where the finding does not.
    EXPECT_EQ(has(run.out, first_finding), c.other) << run.out;
    EXPECT_EQ(has(run.out, called), !c.other) << run.out;
    if (c.other) {
      // No finding may call a cell faster or slower now, not only the first one.
      for (const std::string& line : section(run.out, "## Findings"))
        EXPECT_FALSE(has(line, "faster now") || has(line, "slower now")) << line;
      // The row itself stays, with its ratio and without verdict or interval: the reader still
      // sees the numbers.
      EXPECT_TRUE(has(run.out, "\n| tm1 | 1000 | seq | 800 | 404 | 1.983 |\n")) << run.out;
    }
  }
}

TEST_F(ReportExport, ControlBytesOfABaselineReachTheTerminalOnlyAsEscapes) {
  // The raw string keeps the backslashes, so the file holds JSON escapes and the control bytes
  // arise only when the report parses it. They are put in the machine, the date and a variant's
  // name, three texts of a baseline that get printed.
  ASSERT_TRUE(report_folder_write(folder, "old.json", R"({"format": "tv2 series", "version": 1,
    "machine": "old\u001b[2J box", "date": "2026\u0007", "runs": 2,
    "cells": [{"variant": "tm\u001b]0;x\u0007", "iterations": 1000, "threads": "seq", "rates": [400, 401]}]})"));
  ToolRun run = report({"--baseline", "old.json"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(has(run.out, "\nBaseline: old\\x1B[2J box; 2026\\x07; 2 runs of each driver.\n")) << run.out;
  // The series has no variant of that name, so the cell ends up in the list of what only the
  // baseline has, and its name is printed there.
  EXPECT_TRUE(has(run.out, "Only in the baseline, not now: tm\\x1B]0;x\\x07 1000 iterations seq.\n")) << run.out;
  // Searched in the whole output, so a byte that came through anywhere else in the report would be
  // found as well.
  EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
  EXPECT_EQ(run.out.find('\x07'), std::string::npos);
}

TEST_F(ReportExport, UnusableBaselineIsNamedAndNothingIsWritten) {
  struct Case {
    const char* what;
    const char* text;  // nullptr: no such file
    // What follows "tv2report: baseline: " on the error output. The whole output is compared, so a
    // second message would fail the case too.
    std::string message;
  };
  // The cases go from the outside in: opening the file, JSON syntax with its line number, the kind
  // and version of the object, its cells, and last the kept machine. The largest rate,
  // 9007199254740992, is 2 to the power 53, up to which a double holds every whole number exactly;
  // the case above it would lose digits in the statistics.
  const Case cases[] = {
      {"missing", nullptr, "cannot open base.json: No such file or directory"},
      {"empty", "",
       "base.json:1: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
      {"broken on line 3", "{\n  \"format\": \"tv2 series\",\n  \"runs\" 3\n}\n",
       "base.json:3: syntax error while parsing object separator - unexpected number literal; expected ':'"},
      {"another kind of JSON", "[1, 2]", "base.json: not a series written by tv2report --json (not an object)"},
      {"another format", R"({"format": "x"})",
       "base.json: not a series written by tv2report --json (no \"format\": \"tv2 series\")"},
      {"a later version", R"({"format": "tv2 series", "version": 2})", "base.json: version is not 1"},
      {"no runs", R"({"format": "tv2 series", "version": 1, "machine": "m", "date": "d", "runs": 0, "cells": []})",
       "base.json: has no \"runs\" count (a whole number, 1 or more)"},
      {"a cell with a bad rate",
       R"({"format": "tv2 series", "version": 1, "machine": "m", "date": "d", "runs": 1,
           "cells": [{"variant": "tm1", "iterations": 5, "threads": 2, "rates": [1, -4]}]})",
       "base.json: cells[0] rates[1] is not a rate (a whole number, 0 or more)"},
      {"a cell with a rate the statistics cannot hold",
       R"({"format": "tv2 series", "version": 1, "machine": "m", "date": "d", "runs": 2,
           "cells": [{"variant": "tm1", "iterations": 5, "threads": 2, "rates": [9223372036854775807, 1]}]})",
       "base.json: cells[0] rates[0] is beyond the largest rate the report holds (9007199254740992)"},
      {"a cell without threads",
       R"({"format": "tv2 series", "version": 1, "machine": "m", "date": "d", "runs": 1,
           "cells": [{"variant": "tm1", "iterations": 5, "threads": "all", "rates": []}]})",
       "base.json: cells[0] has no \"threads\" (\"seq\" or a 32-bit whole number)"},
      {"a cell of no known state",
       R"({"format": "tv2 series", "version": 1, "machine": "m", "date": "d", "runs": 1,
           "cells": [{"variant": "tm1", "state": "both", "iterations": 5, "threads": 2, "rates": [1]}]})",
       "base.json: cells[0] has a \"state\" that is not \"shared\" or \"private\""},
      {"figures that are not an object",
       R"({"format": "tv2 series", "version": 1, "machine": "m", "date": "d", "runs": 1,
           "cells": [{"variant": "tm1", "iterations": 5, "threads": 2, "rates": [1], "explained": 3}]})",
       "base.json: cells[0] \"explained\" is not an object"},
      {"figures without cores busy",
       R"({"format": "tv2 series", "version": 1, "machine": "m", "date": "d", "runs": 1,
           "cells": [{"variant": "tm1", "iterations": 5, "threads": 2, "rates": [1], "explained": {"traced_runs": 1}}]})",
       "base.json: cells[0] explained.busy_cores is not a number"},
      {"a work figure without its speedup",
       R"({"format": "tv2 series", "version": 1, "machine": "m", "date": "d", "runs": 1,
           "cells": [{"variant": "tm1", "iterations": 5, "threads": 2, "rates": [1], "explained": {
             "traced_runs": 1, "busy_cores": 1, "work_per_iteration": 2, "speedup": null, "no_chunk_share": 0,
             "no_chunk_before_share": 0, "no_chunk_between_share": 0, "no_chunk_after_share": 0,
             "waiting_share": 0, "cores_used": 1, "mean_chunk_ns": 5, "short_chunks": false}}]})",
       "base.json: cells[0] explained has one of work_per_iteration and speedup without the other"},
      {"a kept machine without its flags",
       R"({"format": "tv2 series", "version": 1, "machine": "m", "date": "d", "runs": 1, "cells": [],
           "series_machine": {"cpu": "X", "cores_usable": 2, "cores_online": 4, "compiler": "GNU 1"}})",
       "base.json: \"series_machine\" has no \"flags\" text"},
      {"a kept machine with more cores usable than online",
       R"({"format": "tv2 series", "version": 1, "machine": "m", "date": "d", "runs": 1, "cells": [],
           "series_machine": {"cpu": "X", "cores_usable": 5, "cores_online": 4, "compiler": "GNU 1", "flags": ""}})",
       "base.json: \"series_machine\" has no \"cores_usable\" and \"cores_online\" (whole numbers, 1 <= usable <= "
       "online)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the file of the case before, so that a case without text finds none.
    std::remove(report_folder_path(folder, "base.json").c_str());
    // A null text and an empty one are different cases: the first leaves no file, the second
    // writes an empty one, and they fail with different messages.
    if (c.text) {
      ASSERT_TRUE(report_folder_write(folder, "base.json", c.text));
    }
    // Stands for the picture of an earlier report. It must survive, as nothing new takes its
    // place.
    ASSERT_TRUE(report_folder_write(folder, "tv2-scaling.png", "earlier chart"));
    ToolRun run = report({"--baseline", "base.json", "--json", "new.json", "--csv", "new.csv"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tv2report: baseline: " + c.message + "\n");
    // Not even the tables are printed, so the baseline has to be read and checked before the
    // report writes its first line.
    EXPECT_EQ(run.out, "");
    // A size of -1 means that there is no such file. Both exports were asked for, and neither may
    // be started when the baseline cannot be used.
    EXPECT_EQ(report_folder_size(folder, "new.json"), -1);
    EXPECT_EQ(report_folder_size(folder, "new.csv"), -1);
    EXPECT_EQ(file_text(report_folder_path(folder, "tv2-scaling.png")), "earlier chart");
  }
}

TEST_F(ReportExport, UnwritableExportLosesNothingElse) {
  // The export that fails is named first and the good one second, so the test shows that the
  // report goes on after the failure.
  ToolRun run = report({"--json", "no-such-folder/x.json", "--csv", "series.csv"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "tv2report: cannot write no-such-folder/x.json: No such file or directory\n");
  // The tables are complete although the exit status is 1: a failed export costs only its own
  // file.
  EXPECT_TRUE(has(run.out, "| 4 | 1200 [1000-1300]* |")) << run.out;
  EXPECT_TRUE(has(run.out, "Series written to series.csv\n")) << run.out;
  EXPECT_GT(report_folder_size(folder, "series.csv"), 0);
}

TEST_F(ReportExport, ExportsThatClashAreRefusedBeforeAnythingIsReadOrWritten) {
  ASSERT_TRUE(report_folder_write(folder, "tv2-scaling.png", "earlier chart"));
  // This folder has to exist for sub/../out to be a path the system can follow to the same place
  // as ./out.
  ASSERT_TRUE(std::filesystem::create_directory(report_folder_path(folder, "sub")));
  // A second way into the series folder: a path through the link has to be refused by where it
  // leads, not by how it is spelled.
  ASSERT_EQ(symlink("runs", report_folder_path(folder, "runs-link").c_str()), 0);
  struct Case {
    std::vector<std::string> args;
    // Messages quote the path as it was typed, and where two options clash, as it was typed for
    // the first of them.
    std::string message;
  };
  // A refusal does not depend on the file being there: the lock, the earlier series' folder and
  // the programs named here do not exist in this test's folder, as the loop below confirms, and
  // are refused by their place alone.
  const Case cases[] = {
      {{"--json", "out", "--csv", "out"}, "--json and --csv name the same file (out)"},
      {{"--json", "sub/../out", "--csv", "./out"}, "--json and --csv name the same file (sub/../out)"},
      {{"--json", "runs/rv2tm2.1.txt"},
       "--json runs/rv2tm2.1.txt is inside the series folder ./runs, which the report reads"},
      {{"--csv", "runs-link/new.csv"},
       "--csv runs-link/new.csv is inside the series folder ./runs, which the report reads"},
      {{"--csv", "runs"}, "--csv runs is inside the series folder ./runs, which the report reads"},
      {{"--csv", "gencount.txt"}, "--csv gencount.txt is ./gencount.txt, which the report reads"},
      {{"--json", "rv2tm1.txt"}, "--json rv2tm1.txt is ./rv2tm1.txt, which the report reads"},
      {{"--json", "tv2-scaling.png"}, "--json tv2-scaling.png is ./tv2-scaling.png, which the chart takes"},
      {{"--csv", "out", "--html", "./out"}, "--csv and --html name the same file (out)"},
      {{"--html", "runs/page.html"},
       "--html runs/page.html is inside the series folder ./runs, which the report reads"},
      {{"--html", "tv2-scaling.svg"}, "--html tv2-scaling.svg is ./tv2-scaling.svg, which the chart takes"},
      // What a series in the folder uses: a page in the lock's place would let a second series start.
      {{"--html", "runs.lock"}, "--html runs.lock is ./runs.lock, which a running series holds"},
      {{"--csv", "runs.prev"},
       "--csv runs.prev is inside the earlier series' folder ./runs.prev, which the next "
       "series keeps"},
      {{"--json", "runs.prev/series.json"},
       "--json runs.prev/series.json is inside the earlier series' folder "
       "./runs.prev, which the next series keeps"},
      {{"--html", "tv2runs"}, "--html tv2runs is ./tv2runs, which the series runs"},
      {{"--json", "tv2tm1"}, "--json tv2tm1 is ./tv2tm1, which the series runs"},
      {{"--csv", "tv2transfers"}, "--csv tv2transfers is ./tv2transfers, which the series runs"},
      {{"--csv", "../seq/dry"}, "--csv ../seq/dry is ./../seq/dry, which the series runs"},
      {{"--csv", "../../run-private/tv2/tv2report"},
       "--csv ../../run-private/tv2/tv2report is ./../../run-private/tv2/tv2report, which the series runs"},
      {{"--json", "../../run-private/tv2/gencount.txt"},
       "--json ../../run-private/tv2/gencount.txt is ./../../run-private/tv2/gencount.txt, which the private series "
       "runs on"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    ToolRun run = report(c.args);
    // Status 2 is for a command line that cannot be carried out, apart from the 1 that the tests
    // above expect when a file cannot be read or written.
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "tv2report: " + c.message + "\n");
    // With the output empty and the exports missing, the refusal has to come before the series is
    // read, not when the file is about to be opened.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(report_folder_size(folder, "out"), -1);
    // Looked up through the link, so this checks the series folder itself for a new file.
    EXPECT_EQ(report_folder_size(folder, "runs-link/new.csv"), -1);
    for (const char* name : {"runs.lock", "runs.prev", "tv2runs", "tv2tm1"})
      EXPECT_EQ(report_folder_size(folder, name), -1);
    EXPECT_EQ(file_text(report_folder_path(folder, "tv2-scaling.png")), "earlier chart");
    // The first results case names this very file. Its text is compared in full, since an export
    // over it would destroy a measured run.
    EXPECT_EQ(file_text(report_folder_path(folder, "runs/rv2tm2.1.txt")),
              "1000 805 795 2000\n\n0 0 0 0\n\n2000 1000 0 1000\n\n");
  }
}

TEST_F(ReportExport, AStopSignalWhileGnuplotDrawsKeepsTheTablesAndExports) {
  // A gnuplot that never ends, first on PATH.
  std::string bin = folder.root + "/bin";
  ASSERT_TRUE(std::filesystem::create_directory(bin));
  // The process number goes to a temporary name first and is then moved, so the pid file never
  // appears half written. As exec keeps the process, the number stays that of the running sleep.
  ASSERT_TRUE(script_write(bin + "/gnuplot", "echo $$ > " + folder.root + "/gnuplot.tmp && mv " + folder.root +
                                                 "/gnuplot.tmp " + folder.root + "/gnuplot.pid\nexec sleep 20\n"));
  ToolRun run = tool_run_stopped(
      folder, TV2REPORT_PROGRAM, {"--json", "series.json"}, folder.root + "/gnuplot.pid", SIGINT, [](pid_t) {},
      bin + ":" + std::getenv("PATH"));
  // The report ends by the signal itself and not with an exit status, so a shell or script that
  // called it can see that it was interrupted.
  EXPECT_EQ(run.signal, SIGINT) << run.err;
  // gnuplot is ended by the same signal as the report, and the message names that signal instead
  // of a drawing error.
  EXPECT_EQ(run.err, "tv2report: no chart: " + bin + "/gnuplot was killed by signal 2 (Interrupt)\n");
  // Tables and export are there because they come before the drawing; moving the chart ahead of
  // them would lose both on a stop.
  EXPECT_TRUE(has(run.out, "## 1000 iterations")) << run.out;
  EXPECT_TRUE(has(run.out, "Series written to series.json\n")) << run.out;
  EXPECT_GT(report_folder_size(folder, "series.json"), 0);
  pid_t pid = file_pid(folder.root + "/gnuplot.pid");
  ASSERT_GT(pid, 0);
  // Signal 0 only asks whether the process exists. Had gnuplot been left running, it would still
  // be in its sleep of 20 seconds and answer.
  EXPECT_NE(kill(pid, 0), 0) << "gnuplot outlived the report";
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(folder.root + "/run"))
    left.push_back(entry.path().filename());
  std::sort(left.begin(), left.end());
  // Besides the series only the export is left: the chart's data, script and temporary files are
  // cleared away even when the report is stopped by a signal.
  EXPECT_EQ(left, (std::vector<std::string>{"runs", "series.json"}));
}

}  // namespace
