// tv2report on a series with traced runs in runs/traces: "Where the time goes" per pass,
// the reason after a verdict, and traces that cannot be used.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "report_folder.h"
#include "series_fixture.h"
#include "trace_fixture.h"
#include "traced_cells.h"
#include "traces_read.h"

namespace {

// Fixture for the tests that run tv2report on a series folder holding traces. SetUp puts the trace
// files under the folder the base class made, report() runs the tool there, and time_section()
// cuts one pass's explanation out of what it printed, so a test can change files between SetUp and
// report() and then compare whole sections.
class ReportTraces : public SeriesFolderTest {
 protected:
  // The base class builds the series folder first, as the traces go inside it. A failed ASSERT
  // there returns only from the base SetUp, so HasFatalFailure() is asked before anything is
  // written to a folder that may not be ready.
  void SetUp() override {
    SeriesFolderTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(traces_fixture_write(folder, false));
  }

  // The tool runs with no options and with an empty directory as its PATH, so gnuplot is not found
  // whatever the machine has installed.
  ToolRun report() { return report_tool_run(folder, {}, empty_path(folder)); }

  // The lines from "### Where the time goes" under the pass of n iterations up to the next pass.
  static std::vector<std::string> time_section(const std::string& out, const std::string& n) {
    // The result is empty both when the pass is missing and when it has no such section. Otherwise
    // it keeps the blank line that closes the section, which is why the expected lists end in "".
    std::vector<std::string> lines = text_lines(out);
    auto pass = std::find(lines.begin(), lines.end(), "## " + n + " iterations");
    // The search starts one line after the heading, which would otherwise match itself; with no
    // heading, pass is already the end and must not be advanced. A "### " line does not stop it,
    // since its third character is '#' and not a space.
    auto next = std::find_if(pass == lines.end() ? pass : pass + 1, lines.end(), [](const std::string& l) {
      // The pass ends at the next one, or at the lines that close the report.
      return l.rfind("## ", 0) == 0 || l.rfind("No chart", 0) == 0 || l.rfind("Across this report", 0) == 0 ||
             l.find(" too few for an interval across ") != std::string::npos;
    });
    // Bounded by next, so a pass without the section gives an empty range instead of picking up
    // the section of a later pass.
    auto start = std::find(pass, next, "### Where the time goes");
    return std::vector<std::string>(start, next);
  }

  // The path as the tool's messages spell it: relative to the run folder, with the leading "./".
  static std::string trace_path(const std::string& name) { return "./runs/traces/" + name; }
};

// The header, the rule and the tail of the opening sentence are shared by the expected sections of
// both passes; a column added to the report has to be added to the header and the rule alike.
const std::string time_header =
    "| Runtime | Threads | Speedup | Cores busy | Work per iteration | No chunk running | before / between / after | "
    "Waiting for a core | Cores used | Mean chunk |";
const std::string time_rule = "| --- | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: |";
// Follows the count of traced runs inside the parenthesis, so it begins by closing it. The words
// before it differ by pass: the sequential runs are mentioned just where there are some.
const std::string time_line_tail =
    "): cores busy = chunk CPU time / wall time, work per iteration = chunk CPU time per iteration / the sequential "
    "loop's, speedup = cores busy / work per iteration.";

// Compares whole sections, so row order, rounding and blank lines all count. The figures can be
// checked against each other: for tm1 at 4 threads, 0.600 cores busy / 6.00 work = 0.100 speedup,
// and 20.0% before + 5.0% between + 19.0% after = 44.0% with no chunk running.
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
  // Nothing is explained for 0 iterations: time_section() finds no section to return.
  EXPECT_EQ(time_section(run.out, "0"), std::vector<std::string>()) << run.out;
}

// The reason is built from the two traced rows: tm2 has 3.00 cores busy against 0.600 for tm1, and
// 12.0 / 6.00 = 2.00 times the work per iteration. The ratio 1.667 itself comes from the timed
// runs, so it need not equal the 0.250 / 0.100 = 2.5 of the traced speedups.
TEST_F(ReportTraces, AVerdictGetsItsReasonWhereBothSidesWereTraced) {
  ASSERT_TRUE(series_fixture_widen(folder, "runs", 6));  // enough runs for verdicts
  ToolRun run = report();
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> lines = text_lines(run.out);
  // Matches whole lines, not parts of them: a clause wrongly added after "(0.994 to 1.013)" makes
  // the line differ, so the checks for "no clause" fail as they should.
  auto has_line = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
  EXPECT_TRUE(
      has_line("- 4 threads: 1.667, tm2 faster (1.538 to 2.000): 3.00 cores busy against 0.600, each iteration "
               "2.00x costlier"))
      << run.out;
  // Both traced, but the same: no clause.
  EXPECT_TRUE(has_line("- 1 thread: 1.000, the same within 5% (0.994 to 1.013)")) << run.out;
  // A verdict with one side traced: no clause.
  EXPECT_TRUE(has_line("- 4 threads: 0.323, tm2 slower (0.312 to 0.333)")) << run.out;
}

// The printed figures of every row satisfy speedup = cores busy / work per iteration, within
// half a unit of the last digit printed of each.
TEST_F(ReportTraces, PrintedFiguresKeepTheIdentity) {
  ToolRun run = report();
  ASSERT_EQ(run.status, 0) << run.err;
  // A figure read back from the table, with the most that rounding can have moved it.
  struct Printed {
    double value, half_unit;
  };
  // The precision is taken from the text, as it varies from cell to cell: "0.714" has 3 decimals
  // and a half unit of 0.0005, "12.0" has 1 and 0.05, and "1" has none and 0.5.
  auto printed = [](const std::string& text) {
    size_t dot = text.find('.');
    int decimals = dot == std::string::npos ? 0 : static_cast<int>(text.size() - dot - 1);
    return Printed{std::strtod(text.c_str(), nullptr), 0.5 * std::pow(10.0, -decimals)};
  };
  // Counts the rows that reach the comparison. Without it the test would pass on a report where no
  // row matched the filters below.
  int checked = 0;
  for (const std::string& line : text_lines(run.out)) {
    if (line.rfind("| tm", 0) != 0) continue;
    std::vector<std::string> cells;
    // At the top of each turn, at is the space after a bar. The cell lies between that space and
    // the next " |", and bar + 2 is the space after the next bar; after the closing bar it equals
    // the line's size and the loop ends.
    for (size_t at = 1; at < line.size();) {
      size_t bar = line.find(" |", at);
      cells.push_back(line.substr(at + 1, bar - at - 1));
      at = bar + 2;
    }
    // Ten columns mark a row of the time table. A speedup of "-" means there was no sequential
    // trace to divide by, as in the 2000 pass, so there is no identity to check.
    if (cells.size() != 10 || cells[2] == "-") continue;
    Printed speedup = printed(cells[2]), busy = printed(cells[3]), work = printed(cells[4]);
    // The smallest quotient the printed figures allow takes the lowest busy and the highest work,
    // the largest the reverse. For 0.714 and 1.00 that is 0.7135 / 1.005 = 0.710 to 0.7145 / 0.995
    // = 0.718.
    double low = (busy.value - busy.half_unit) / (work.value + work.half_unit);
    double high = (busy.value + busy.half_unit) / (work.value - work.half_unit);
    // Together the two checks ask that the range of the quotient and the range of the printed
    // speedup overlap; equality would fail on rounding alone.
    EXPECT_LE(low, speedup.value + speedup.half_unit) << line;
    EXPECT_GE(high, speedup.value - speedup.half_unit) << line;
    ++checked;
  }
  EXPECT_EQ(checked, 4) << run.out;  // the four rows of the 1000 pass
}

// A broken trace costs exit status 1 and its own row, but not the report: each case replaces tm1's
// trace at 4 threads and looks for what depends on it and what does not.
TEST_F(ReportTraces, ATraceThatCannotBeUsedIsNamedAndTheRestStands) {
  struct Case {
    const char* what;
    const char* file;
    const char* text;
    std::string error;
  };
  // The cases get further through the checks one after another: the first line, the launch and
  // exit times, then the command. In the third, 2 x 500 is still the 1000 iterations of the name,
  // so the thread count alone gives it away.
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
  // The fixture is written afresh in each round, before the bad file goes over one of its traces,
  // so no case sees what an earlier one left.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(traces_fixture_write(folder, false));
    ASSERT_TRUE(report_folder_write(folder, std::string("runs/traces/") + c.file, c.text));
    ToolRun run = report_tool_run(folder, {"--json", "out.json"}, empty_path(folder));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tv2report: " + c.error + "; the report goes on without it\n");
    // Everything else is still there: the rates, the other traced rows, the export.
    EXPECT_TRUE(has(run.out, "| 4 | 1200 [1000-1300]* |")) << run.out;
    // tm2's row at 4 threads survives while tm1's is gone, and the ratio of the two, which comes
    // from the timed rates, is printed without a reason.
    EXPECT_TRUE(has(run.out, "\n| tm2 | 4 | 0.250 | 3.00 | 12.0 |")) << run.out;
    EXPECT_FALSE(has(run.out, "\n| tm1 | 4 |")) << run.out;
    EXPECT_TRUE(has(run.out, "\n- 4 threads: 1.667\n")) << run.out;
    EXPECT_GT(report_folder_size(folder, "out.json"), 0);
  }
}

// A file whose name does not follow the pattern is taken for something else kept there, not for a
// broken trace: it gets a note and the exit status stays 0, where an unusable trace gives 1.
TEST_F(ReportTraces, AFileNamedOtherwiseIsANote) {
  ASSERT_TRUE(report_folder_write(folder, "runs/traces/notes.txt", "kept by hand\n"));
  ToolRun run = report();
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err,
            "tv2report: note: " + trace_path("notes.txt") +
                " is not named as a trace (<state>.<program>.<n>.<threads>[.<occurrence>].<round>.txt); left out\n");
  EXPECT_TRUE(has(run.out, "\n| tm2 | 4 | 0.250 | 3.00 | 12.0 |")) << run.out;
}

// Asks the reading and summing functions directly instead of the tool, because the table's three
// digits would print both 2.0 and 1.998 as 2.00. Each chunk has 666000 ns for 333 iterations, so 3
// x 666000 / 999 = 2000 ns an iteration.
TEST_F(ReportTraces, IterationsComeFromTheCommand) {
  // 3 x 333 = 999 iterations of 2 us of chunk CPU each, against 1 us per sequential one: work 2,
  // where the pass's 1000 iterations would give 1.998.
  ASSERT_TRUE(report_folder_write(folder, "runs/traces/shared.tm1.1000.3.1.txt",
                                  "tv2 trace 1\ncommand ../vorna2tm1/dry 3 333\nlaunch_ns 0\nexit_ns 2000000\n"
                                  "records 4\n0 -1 0 2000000 0 0 0\n1 0 10 666010 666000 0 0\n"
                                  "2 0 10 666010 666000 1 1\n3 0 10 666010 666000 2 2\n"));
  std::vector<TracedRunInput> traces;
  TracesRead read = traces_read(report_folder_path(folder, "runs/traces"), &traces);
  EXPECT_TRUE(read.errors.empty());
  TracedSet set = traced_cells(traces);
  const TracedCell* cell = traced_find(set, "shared", "tm1", 1000, 3);
  ASSERT_NE(cell, nullptr);
  // Work exists only where a sequential trace was found, so the flag is checked before the figure
  // is read.
  ASSERT_TRUE(cell->figures.has_work);
  EXPECT_DOUBLE_EQ(cell->figures.work_per_iteration, 2.0);
  EXPECT_EQ(cell->seq_rounds, 2);
}

// Of the sequential loops' time, the share they waited for a core: summed over their runs.
TEST(TracedCells, TheSequentialLoopsWaitingIsKeptWithEachCell) {
  // Builds a run in memory as if it had been read from a file: 1000 iterations, launched at 0 and
  // gone after 10 ms. Only the program, threads, round and records differ between the runs.
  auto run_of = [](const std::string& program, int32_t threads, int round, const std::vector<TraceRecord>& records) {
    TracedRunInput run;
    run.name = {"shared", program, 1000, threads, round, 0};
    run.iterations = 1000;
    run.trace.has_run = true;
    run.trace.launch_ns = 0;
    run.trace.exit_ns = 10000000;
    run.trace.records = records;
    return run;
  };
  // Loops of 4 ms with 3 ms on a core and of 4 ms with 2 ms: 3 ms waited of 8.
  std::vector<TracedRunInput> traces = {
      run_of("seq", 1, 1, {{0, -1, 1000, 4001000, 3000000, 0, 0}}),
      run_of("seq", 1, 2, {{0, -1, 1000, 4001000, 2000000, 0, 0}}),
      run_of(
          "tm1", 2, 1,
          {{0, -1, 0, 9000000, 1000, 0, 0}, {1, 0, 10, 8000010, 8000000, 1, 1}, {2, 0, 10, 8000010, 8000000, 2, 2}})};
  TracedSet set = traced_cells(traces);
  const TracedCell* cell = traced_find(set, "shared", "tm1", 1000, 2);
  ASSERT_NE(cell, nullptr);
  // The share sits on the tm1 cell although it describes the sequential runs. Tm1's own chunks had
  // CPU for their full 8 ms, so the 3/8 cannot come from them: it is 1 ms + 2 ms over 4 ms + 4 ms.
  EXPECT_DOUBLE_EQ(cell->seq_waiting_share, 3.0 / 8);
}

}  // namespace

namespace {

// A trace of the kept fixture that breaks its format or contradicts its name: the report
// names it with what is wrong, exits 1, and says which cell lacks its explanation; the
// other cells keep theirs and no figure comes from the broken trace.
struct HostileTrace {
  // Names the case in gtest's output, through PrintTo.
  const char* what;
  const char* name;  // the file under runs/traces/ it replaces or adds
  std::string text;
  std::string error;                                           // what err says after the trace's path and ": "
  const char* left_out;                                        // the cell the time table says lacks its explanation
  // Holds for the cases that break a tm2 trace. A broken sequential trace changes the work and
  // speedup of tm1 too, so that case gives its own row.
  const char* tm1_row = "| tm1 | 4 | 0.100 | 0.600 | 6.00 |";  // a cell the broken trace is no part of
};

// Puts a trace together around the part a case wants wrong. The record count is taken from the
// newlines in records, so each record must end in one, and the count agrees with the records even
// where they are duplicated or missing. The run argument holds whole header lines, such as
// launch_ns and exit_ns, and also ends in a newline.
std::string tm2_four(const std::string& command, const std::string& run, const std::string& records) {
  return "tv2 trace 1\ncommand " + command + "\n" + run + "records " +
         std::to_string(std::count(records.begin(), records.end(), '\n')) + "\n" + records;
}

const std::string tm2_run = "launch_ns 0\nexit_ns 4000000\n";
// A consistent set for 4 threads: the main loop, with parent -1, around four chunks of 3 ms whose
// CPU time equals their wall time. Cases that break only the header use it, so the records add no
// error of their own.
const std::string tm2_chunks =
    "0 -1 100000 3900000 100000 0 0\n1 0 500000 3500000 3000000 0 0\n2 0 500000 3500000 3000000 1 1\n"
    "3 0 500000 3500000 3000000 2 2\n4 0 500000 3500000 3000000 3 3\n";

// gtest finds this by argument type when it prints a parameter; without it the struct would be
// shown as raw bytes. It has to stay in the namespace of HostileTrace to be found.
void PrintTo(const HostileTrace& c, std::ostream* os) { *os << c.what; }

// Takes SetUp from ReportTraces, so each case starts from a complete set of traces and breaks one
// of them.
class ReportHostileTraces : public ReportTraces, public ::testing::WithParamInterface<HostileTrace> {};

// Follows one broken trace through both streams: the message and exit status 1 on one side, the
// "Left out" line and the unharmed tm1 row on the other.
TEST_P(ReportHostileTraces, IsNamedAndLeftOut) {
  const HostileTrace& c = GetParam();
  ASSERT_TRUE(report_folder_write(folder, std::string("runs/traces/") + c.name, c.text));
  ToolRun run = report();
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_TRUE(has(run.err, "tv2report: " + trace_path(c.name) + ": " + c.error + "; the report goes on without it\n"))
      << run.err;
  EXPECT_TRUE(has(run.out, std::string("\nLeft out, as their traces could not be used (see the messages on standard "
                                       "error): ") +
                               c.left_out + ".\n"))
      << run.out;
  // The other traces of the pass still explain their cells; no control byte reaches the terminal.
  EXPECT_TRUE(has(run.out, std::string("\n") + c.tm1_row)) << run.out;
  // Both streams are searched, as text from a trace could reach either. The escape byte must
  // appear only in its written form, \x1B.
  EXPECT_FALSE(has(run.out + run.err, "\x1b")) << run.err;
}

// Most cases replace tm2's second trace at 4 threads and keep the rest of it valid, so the
// expected error is the one meant. The last one breaks a sequential trace: the remaining run has
// 0.9 us an iteration, so tm1's 6.00 becomes 6.00 / 0.9 = 6.67 and its speedup 0.600 / 6.67 =
// 0.0900. The tests are named by index because gtest allows no spaces or punctuation in a
// parameter's name.
INSTANTIATE_TEST_SUITE_P(
    ReportTraces, ReportHostileTraces,
    ::testing::Values(
        HostileTrace{"a chunk's CPU time fifty times its wall time", "shared.tm2.1000.4.2.txt",
                     tm2_four("../vorna2tm2/dry 4 250", tm2_run,
                              "0 -1 100000 3900000 100000 0 0\n1 0 500000 3500000 150000000 0 0\n"
                              "2 0 500000 3500000 3000000 1 1\n3 0 500000 3500000 3000000 2 2\n"
                              "4 0 500000 3500000 3000000 3 3\n"),
                     "record 1: cpu_ns 150000000 is more than its 3000000 ns from begin to end", "tm2 4 threads"},
        HostileTrace{"every chunk record twice, the count fixed up", "shared.tm2.1000.4.2.txt",
                     tm2_four("../vorna2tm2/dry 4 250", tm2_run,
                              "0 -1 100000 3900000 100000 0 0\n1 0 500000 3500000 3000000 0 0\n"
                              "1 0 500000 3500000 3000000 0 0\n2 0 500000 3500000 3000000 1 1\n"
                              "3 0 500000 3500000 3000000 2 2\n4 0 500000 3500000 3000000 3 3\n"),
                     "record 1: the ids are not 0 to 5, each once", "tm2 4 threads"},
        HostileTrace{"one chunk of four kept", "shared.tm2.1000.4.2.txt",
                     tm2_four("../vorna2tm2/dry 4 250", tm2_run,
                              "0 -1 100000 3900000 100000 0 0\n1 0 500000 3500000 3000000 0 0\n"),
                     "it holds 1 chunk of a run of 4 threads, which runs one a thread", "tm2 4 threads"},
        HostileTrace{"the other runtime's program with other iterations", "shared.tm2.1000.4.2.txt",
                     tm2_four("../vorna2tm1/dry 4 5", tm2_run, tm2_chunks),
                     "its command \"../vorna2tm1/dry 4 5\" is not the run of its name's cell, \"../vorna2tm2/dry 4 "
                     "250\"",
                     "tm2 4 threads"},
        HostileTrace{"iterations that are negative", "shared.tm2.1000.4.2.txt",
                     tm2_four("../vorna2tm2/dry 4 -250", tm2_run, tm2_chunks),
                     "its command \"../vorna2tm2/dry 4 -250\" is not \"<program> <threads> <iterations per thread>\"",
                     "tm2 4 threads"},
        HostileTrace{"CPU times at the largest whole number", "shared.tm2.1000.4.2.txt",
                     tm2_four("../vorna2tm2/dry 4 250", tm2_run,
                              "0 -1 100000 3900000 100000 0 0\n1 0 500000 3500000 9223372036854775807 0 0\n"
                              "2 0 500000 3500000 9223372036854775807 1 1\n3 0 500000 3500000 3000000 2 2\n"
                              "4 0 500000 3500000 3000000 3 3\n"),
                     "record 1: cpu_ns 9223372036854775807 is more than its 3000000 ns from begin to end",
                     "tm2 4 threads"},
        HostileTrace{"a launch and an exit at the ends of the clock", "shared.tm2.1000.4.2.txt",
                     tm2_four("../vorna2tm2/dry 4 250", "launch_ns -9223372036854775807\nexit_ns 9223372036854775807\n",
                              tm2_chunks),
                     "launch_ns is negative; the monotonic clock never is", "tm2 4 threads"},
        HostileTrace{"a chunk that ends after the program began to write its trace", "shared.tm2.1000.4.2.txt",
                     tm2_four("../vorna2tm2/dry 4 250", tm2_run + "write_ns 3000000\n", tm2_chunks),
                     "record 0 lies outside launch_ns to exit_ns", "tm2 4 threads"},
        HostileTrace{"control bytes in the command", "shared.tm2.1000.4.2.txt",
                     tm2_four("\x1b[2J\x1b]0;owned\x07 4 abc", tm2_run, tm2_chunks),
                     "its command \"\\x1B[2J\\x1B]0;owned\\x07 4 abc\" is not \"<program> <threads> <iterations per "
                     "thread>\"",
                     "tm2 4 threads"},
        HostileTrace{"a sequential trace of two loops", "shared.seq.1000.1.2.txt",
                     "tv2 trace 1\ncommand ../seq/dry 1 1000\nlaunch_ns 5000000\nexit_ns 7000000\nrecords 2\n"
                     "0 -1 5400000 6500000 1100000 3 3\n1 -1 5400000 6500000 1100000 3 3\n",
                     "the sequential program's trace has one record with parent -1, its main loop; this one has 2 "
                     "records, 2 with parent -1",
                     // The other sequential run alone: 0.9 us an iteration.
                     "the sequential program", "| tm1 | 4 | 0.0900 | 0.600 | 6.67 |"}),
    [](const ::testing::TestParamInfo<HostileTrace>& param) { return "Case" + std::to_string(param.index); });

// The name is the input here, not the content: the file is left out as wrongly named, and the "x"
// inside it brings no error. A C++ hex escape runs on over any hex digits after it; the ']' and
// the '.' end these two.
TEST_F(ReportTraces, AFileNameWithControlBytesIsShownEscaped) {
  ASSERT_TRUE(report_folder_write(folder, "runs/traces/\x1b]0;owned\x07.txt", "x\n"));
  ToolRun run = report();
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err,
            "tv2report: note: ./runs/traces/\\x1B]0;owned\\x07.txt is not named as a trace "
            "(<state>.<program>.<n>.<threads>[.<occurrence>].<round>.txt); left out\n");
}

}  // namespace

namespace {

// A thread count that the list repeats apart makes two cells, and each is explained by its own
// traced runs, told apart by the occurrence in their names, not by the other's as well.
TEST(ReportRepeatedCounts, EachCellOfARepeatedCountHasItsOwnTraces) {
  // A plain TEST without the series fixture, as it needs its own thread list; it makes the folder
  // here and removes it at the end.
  ReportFolder folder = report_folder_make();
  ASSERT_FALSE(folder.root.empty());
  // mkdir makes one level at a time, so runs has to exist before runs/traces.
  ASSERT_EQ(mkdir(report_folder_path(folder, "runs").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(report_folder_path(folder, "runs/traces").c_str(), 0755), 0);
  ASSERT_TRUE(report_folder_write(folder, "runs/geninput.txt", "1000\n"));
  ASSERT_TRUE(report_folder_write(folder, "runs/gencount.txt", "2 4 2\n"));
  // After the 1000 iterations and the sequential 800 come three rates in list order: 700 for the
  // first 2, 900 for 4 and 650 for the second 2. The two 2s are not neighbours, so they do not
  // collapse into one run.
  ASSERT_TRUE(report_folder_write(folder, "runs/rv2tm1.1.txt", "1000 800 700 900 650\n\n"));
  // Two chunks of 500 iterations each: busy 1 in the first run at 2 threads, 0.5 in the second.
  auto two_chunks = [](int64_t cpu) {
    std::string c = std::to_string(cpu);
    return "tv2 trace 1\ncommand ../vorna2tm1/dry 2 500\nlaunch_ns 0\nexit_ns 1000000\nrecords 3\n"
           "0 -1 0 1000000 0 0 0\n1 0 0 1000000 " +
           c + " 0 0\n2 0 0 1000000 " + c + " 1 1\n";
  };
  ASSERT_TRUE(report_folder_write(folder, "runs/traces/shared.tm1.1000.2.1.txt", two_chunks(500000)));
  // The extra number is the occurrence: 1000.2.1.1 is occurrence 1, round 1, the second 2 in the
  // list. The first one carries no occurrence in its name.
  ASSERT_TRUE(report_folder_write(folder, "runs/traces/shared.tm1.1000.2.1.1.txt", two_chunks(250000)));
  ToolRun run = report_tool_run(folder, {"--json", "out.json"}, empty_path(folder));
  ASSERT_EQ(run.status, 0) << run.err;
  // With exceptions off, a malformed export gives a discarded value that the next line reports,
  // instead of a throw out of the test.
  nlohmann::json root = nlohmann::json::parse(file_text(report_folder_path(folder, "out.json")), nullptr, false);
  ASSERT_FALSE(root.is_discarded());
  std::vector<double> busy;
  std::vector<int> rounds;
  for (const nlohmann::json& cell : root["cells"])
    if (cell["threads"] == 2) {
      // Checked first because cell is const, and operator[] on a const object must not be given a
      // key it lacks.
      ASSERT_TRUE(cell.contains("explained")) << cell.dump();
      busy.push_back(cell["explained"]["busy_cores"].get<double>());
      rounds.push_back(cell["explained"]["traced_runs"].get<int>());
    }
  // In list order, the first 2 before the second: 2 x 500000 / 1000000 = 1.0, then 2 x 250000 /
  // 1000000 = 0.5. Had the cells shared their traces, each would count 2 traced runs below instead
  // of 1.
  EXPECT_EQ(busy, (std::vector<double>{1.0, 0.5}));
  EXPECT_EQ(rounds, (std::vector<int>{1, 1}));
  report_folder_remove(folder);
}

}  // namespace
