// tv2report on a series with traced runs in runs/traces: "Where the time goes" per pass,
// the reason after a verdict, and traces that cannot be used.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "report_folder.h"
#include "series_fixture.h"
#include "trace_fixture.h"
#include "traced_cells.h"

namespace {

class ReportTraces : public SeriesFolderTest {
 protected:
  void SetUp() override {
    SeriesFolderTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(traces_fixture_write(folder, false));
  }

  ToolRun report() { return report_tool_run(folder, {}, empty_path(folder)); }

  // The lines from "### Where the time goes" under the pass of n iterations up to the next pass.
  static std::vector<std::string> time_section(const std::string& out, const std::string& n) {
    std::vector<std::string> lines = text_lines(out);
    auto pass = std::find(lines.begin(), lines.end(), "## " + n + " iterations");
    auto next = std::find_if(pass == lines.end() ? pass : pass + 1, lines.end(), [](const std::string& l) {
      // The pass ends at the next one, or at the lines that close the report.
      return l.rfind("## ", 0) == 0 || l.rfind("No chart", 0) == 0 || l.rfind("Across this report", 0) == 0 ||
             l.find(" too few for a verdict across ") != std::string::npos;
    });
    auto start = std::find(pass, next, "### Where the time goes");
    return std::vector<std::string>(start, next);
  }

  static std::string trace_path(const std::string& name) { return "./runs/traces/" + name; }
};

const std::string time_header =
    "| Runtime | Threads | Speedup | Cores busy | Work per iteration | No chunk running | before / between / after | "
    "Waiting for a core | Cores used | Mean chunk |";
const std::string time_rule = "| --- | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: |";
const std::string time_line_tail =
    "): cores busy = chunk CPU time / wall time, work per iteration = chunk CPU time per iteration / the sequential "
    "loop's, speedup = cores busy / work per iteration.";

TEST_F(ReportTraces, WhereTheTimeGoesFromTheTracesToTheTable) {
  ToolRun run = report();
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // Worked out beside each trace in trace_fixture.cpp.
  EXPECT_EQ(time_section(run.out, "1000"),
            (std::vector<std::string>{
                "### Where the time goes", "",
                "From traced runs apart from the timed ones (1 to 2 runs of each cell, 2 runs of the sequential "
                "program" +
                    time_line_tail,
                "", time_header, time_rule,
                "| tm1 | 1 | 0.714 | 0.714 | 1.00 | 28.6% | 14.3% / 0.0% / 14.3% | 0.0% | 1 | 1.00 ms |",
                "| tm2 | 1 | 0.800 | 0.840 | 1.05 | 16.0% | 8.0% / 0.0% / 8.0% | 0.0% | 1 | 1.05 ms |",
                "| tm1 | 4 | 0.100 | 0.600 | 6.00 | 44.0% | 20.0% / 5.0% / 19.0% | 30.2% | 4 | 2.15 ms |",
                "| tm2 | 4 | 0.250 | 3.00 | 12.0 | 25.0% | 12.5% / 0.0% / 12.5% | 0.0% | 4 | 3.00 ms |", ""}))
      << run.out;
  // No sequential trace of 2000 iterations: no work or speedup; chunks of 800 ns are marked.
  EXPECT_EQ(
      time_section(run.out, "2000"),
      (std::vector<std::string>{
          "### Where the time goes", "",
          "From traced runs apart from the timed ones (1 run of each cell" + time_line_tail, "", time_header, time_rule,
          "| tm2 | 4 | - | 0.140 | - | 94.5% | 5.0% / 0.0% / 89.5% | 12.5% | 4 | 800 ns (inexact) |", "",
          ("(inexact): the chunks lasted under 1 us on average, near the clocks' resolution; that row's figures "
           "are not exact."),
          ""}))
      << run.out;
  EXPECT_EQ(time_section(run.out, "0"), std::vector<std::string>()) << run.out;
}

TEST_F(ReportTraces, AVerdictGetsItsReasonWhereBothSidesWereTraced) {
  ASSERT_TRUE(series_fixture_widen(folder, "runs", 6));  // enough runs for verdicts
  ToolRun run = report();
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> lines = text_lines(run.out);
  auto has_line = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
  EXPECT_TRUE(has_line("- 4 threads: 1.667, tm2 faster: 3.00 cores busy against 0.600, each iteration 2.00x costlier"))
      << run.out;
  // Both traced, but no verdict: no clause.
  EXPECT_TRUE(has_line("- 1 thread: 1.000, no clear difference")) << run.out;
  // A verdict with one side traced: no clause.
  EXPECT_TRUE(has_line("- 4 threads: 0.323, tm2 slower")) << run.out;
}

// The printed figures of every row satisfy speedup = cores busy / work per iteration, within
// half a unit of the last digit printed of each.
TEST_F(ReportTraces, PrintedFiguresKeepTheIdentity) {
  ToolRun run = report();
  ASSERT_EQ(run.status, 0) << run.err;
  struct Printed {
    double value, half_unit;
  };
  auto printed = [](const std::string& text) {
    size_t dot = text.find('.');
    int decimals = dot == std::string::npos ? 0 : static_cast<int>(text.size() - dot - 1);
    return Printed{std::strtod(text.c_str(), nullptr), 0.5 * std::pow(10.0, -decimals)};
  };
  int checked = 0;
  for (const std::string& line : text_lines(run.out)) {
    if (line.rfind("| tm", 0) != 0) continue;
    std::vector<std::string> cells;
    for (size_t at = 1; at < line.size();) {
      size_t bar = line.find(" |", at);
      cells.push_back(line.substr(at + 1, bar - at - 1));
      at = bar + 2;
    }
    if (cells.size() != 10 || cells[2] == "-") continue;
    Printed speedup = printed(cells[2]), busy = printed(cells[3]), work = printed(cells[4]);
    double low = (busy.value - busy.half_unit) / (work.value + work.half_unit);
    double high = (busy.value + busy.half_unit) / (work.value - work.half_unit);
    EXPECT_LE(low, speedup.value + speedup.half_unit) << line;
    EXPECT_GE(high, speedup.value - speedup.half_unit) << line;
    ++checked;
  }
  EXPECT_EQ(checked, 4) << run.out;  // the four rows of the 1000 pass
}

TEST_F(ReportTraces, ATraceThatCannotBeUsedIsNamedAndTheRestStands) {
  struct Case {
    const char* what;
    const char* file;
    const char* text;
    std::string error;
  };
  const Case cases[] = {
      {"not a trace", "shared.tm1.1000.4.1.txt", "garbage\n",
       trace_path("shared.tm1.1000.4.1.txt") + ": line 1: expected \"tv2 trace 1\""},
      {"a program's own trace, without its run", "shared.tm1.1000.4.1.txt", "tv2 trace 1\nrecords 1\n0 -1 1 2 1 0 0\n",
       trace_path("shared.tm1.1000.4.1.txt") + ": no launch_ns and exit_ns: not a run kept by tv2runs"},
      {"a command of another cell", "shared.tm1.1000.4.1.txt",
       "tv2 trace 1\ncommand ../vorna2tm1/dry 2 500\nlaunch_ns 0\nexit_ns 10\nrecords 1\n0 -1 1 2 1 0 0\n",
       trace_path("shared.tm1.1000.4.1.txt") +
           ": its command \"../vorna2tm1/dry 2 500\" runs 2 threads, its name says 4"},
      {"a command without its arguments", "shared.tm1.1000.4.1.txt",
       "tv2 trace 1\ncommand ../vorna2tm1/dry\nlaunch_ns 0\nexit_ns 10\nrecords 1\n0 -1 1 2 1 0 0\n",
       trace_path("shared.tm1.1000.4.1.txt") +
           ": its command \"../vorna2tm1/dry\" is not \"<program> <threads> <iterations per thread>\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(traces_fixture_write(folder, false));
    ASSERT_TRUE(report_folder_write(folder, std::string("runs/traces/") + c.file, c.text));
    ToolRun run = report_tool_run(folder, {"--json", "out.json"}, empty_path(folder));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tv2report: " + c.error + "; the report goes on without it\n");
    // Everything else is still there: the rates, the other traced rows, the export.
    EXPECT_TRUE(has(run.out, "| 4 | 1200 [1000-1300]* |")) << run.out;
    EXPECT_TRUE(has(run.out, "\n| tm2 | 4 | 0.250 | 3.00 | 12.0 |")) << run.out;
    EXPECT_FALSE(has(run.out, "\n| tm1 | 4 |")) << run.out;
    EXPECT_TRUE(has(run.out, "\n- 4 threads: 1.667\n")) << run.out;
    EXPECT_GT(report_folder_size(folder, "out.json"), 0);
  }
}

TEST_F(ReportTraces, AFileNamedOtherwiseIsANote) {
  ASSERT_TRUE(report_folder_write(folder, "runs/traces/notes.txt", "kept by hand\n"));
  ToolRun run = report();
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err,
            "tv2report: note: " + trace_path("notes.txt") +
                " is not named as a trace (<state>.<program>.<n>.<threads>[.<occurrence>].<round>.txt); left out\n");
  EXPECT_TRUE(has(run.out, "\n| tm2 | 4 | 0.250 | 3.00 | 12.0 |")) << run.out;
}

TEST_F(ReportTraces, IterationsComeFromTheCommand) {
  // 3 x 333 = 999 iterations of 2 us of chunk CPU each, against 1 us per sequential one: work 2,
  // where the pass's 1000 iterations would give 1.998.
  ASSERT_TRUE(report_folder_write(folder, "runs/traces/shared.tm1.1000.3.1.txt",
                                  "tv2 trace 1\ncommand ../vorna2tm1/dry 3 333\nlaunch_ns 0\nexit_ns 2000000\n"
                                  "records 4\n0 -1 0 2000000 0 0 0\n1 0 10 666010 666000 0 0\n"
                                  "2 0 10 666010 666000 1 1\n3 0 10 666010 666000 2 2\n"));
  TracedSet set;
  TracedRead read = traced_read(report_folder_path(folder, "runs/traces"), &set);
  EXPECT_TRUE(read.errors.empty());
  const TracedCell* cell = traced_find(set, "shared", "tm1", 1000, 3);
  ASSERT_NE(cell, nullptr);
  ASSERT_TRUE(cell->figures.has_work);
  EXPECT_DOUBLE_EQ(cell->figures.work_per_iteration, 2.0);
  EXPECT_EQ(cell->seq_rounds, 2);
}

}  // namespace
