// The exports of a series with traced runs and a private state: each cell's state, where the
// time of a traced cell goes, and a baseline with or without those fields.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>

#include "report_folder.h"
#include "series_fixture.h"
#include "trace_fixture.h"

namespace {

// The fixture adds a private state and traced runs to the plain series of SeriesFolderTest, so
// that each report has both kinds of cell to show. The tests run the tool in that folder and check
// its exit status before they read its output or the file it exported.
class ReportExplainedExport : public SeriesFolderTest {
 protected:
  void SetUp() override {
    SeriesFolderTest::SetUp();
    // An ASSERT that fails in the base SetUp returns only from that function. Without this check
    // the writes below would go on in a folder that was not fully set up.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(private_fixture_write(folder));
    ASSERT_TRUE(traces_fixture_write(folder, true));
  }

  ToolRun report(const std::vector<std::string>& args) { return report_tool_run(folder, args, empty_path(folder)); }

  // Finds the first cell that matches all four keys, or gives nullptr. The thread count is passed
  // as JSON because it is a number in some cells and the string "seq" in others. The pointer leads
  // into the given array, so it is valid only as long as the parsed root lives and is not changed.
  static const nlohmann::json* cell_of(const nlohmann::json& cells, const std::string& variant,
                                       const std::string& state, int n, const nlohmann::json& threads) {
    for (const nlohmann::json& cell : cells)
      if (cell["variant"] == variant && cell["state"] == state && cell["iterations"] == n && cell["threads"] == threads)
        return &cell;
    return nullptr;
  }
};

TEST_F(ReportExplainedExport, JsonMarksTheStateAndExplainsTracedCells) {
  ToolRun run = report({"--json", "series.json"});
  ASSERT_EQ(run.status, 0) << run.err;
  // With false as the last argument the parser does not throw on bad input but returns a discarded
  // value, which the next line turns into a test failure.
  nlohmann::json root = nlohmann::json::parse(file_text(report_folder_path(folder, "series.json")), nullptr, false);
  ASSERT_FALSE(root.is_discarded());
  const nlohmann::json& cells = root["cells"];
  ASSERT_EQ(cells.size(), 36u);  // the shared cells, then as many private ones
  // The shared half is 3 iteration counts x 2 variants x (seq + 2 thread counts) = 18 cells, hence
  // the limit of 18.
  for (size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(cells[i]["state"], i < 18 ? "shared" : "private") << i;

  // Worked out in trace_fixture.cpp; shares are fractions.
  const nlohmann::json* tm1 = cell_of(cells, "tm1", "shared", 1000, 4);
  ASSERT_NE(tm1, nullptr);
  const nlohmann::json& e = (*tm1)["explained"];
  ASSERT_TRUE(e.is_object()) << tm1->dump();
  EXPECT_EQ(e["traced_runs"], 1);
  EXPECT_DOUBLE_EQ(e["busy_cores"].get<double>(), 0.6);
  EXPECT_DOUBLE_EQ(e["work_per_iteration"].get<double>(), 6.0);
  // Speedup is the busy cores divided by the work per iteration: 0.6 / 6.0 = 0.1. Change one of
  // the three figures in the trace fixture and another must follow.
  EXPECT_DOUBLE_EQ(e["speedup"].get<double>(), 0.1);
  // The share splits into the three parts checked next: before, between and after the chunks, 0.2
  // + 0.05 + 0.19 = 0.44.
  EXPECT_DOUBLE_EQ(e["no_chunk_share"].get<double>(), 0.44);
  EXPECT_DOUBLE_EQ(e["no_chunk_before_share"].get<double>(), 0.2);
  EXPECT_DOUBLE_EQ(e["no_chunk_between_share"].get<double>(), 0.05);
  EXPECT_DOUBLE_EQ(e["no_chunk_after_share"].get<double>(), 0.19);
  EXPECT_DOUBLE_EQ(e["waiting_share"].get<double>(), 2.6 / 8.6);
  EXPECT_DOUBLE_EQ(e["cores_used"].get<double>(), 4);
  EXPECT_DOUBLE_EQ(e["mean_chunk_ns"].get<double>(), 2150000);
  EXPECT_EQ(e["short_chunks"], false);

  // Without a sequential trace: no work or speedup. Chunks under a microsecond are marked.
  const nlohmann::json* short_chunks = cell_of(cells, "tm2", "shared", 2000, 4);
  ASSERT_NE(short_chunks, nullptr);
  // The field is there and holds null, unlike the cells further down that lack "explained"
  // altogether. The CSV shows the same null as an empty column.
  EXPECT_EQ((*short_chunks)["explained"]["work_per_iteration"], nullptr);
  EXPECT_EQ((*short_chunks)["explained"]["speedup"], nullptr);
  // The mean chunk of this cell is 800 ns, as its CSV row below shows, so it falls under the limit
  // of 1000 ns.
  EXPECT_EQ((*short_chunks)["explained"]["short_chunks"], true);

  const nlohmann::json* priv = cell_of(cells, "tm2", "private", 1000, 4);
  ASSERT_NE(priv, nullptr);
  EXPECT_EQ((*priv)["rates"], nlohmann::json({2800, 2900, 2700}));
  // The work per iteration of this cell is 1, so its speedup is the same 2.857 as its busy cores.
  EXPECT_DOUBLE_EQ((*priv)["explained"]["busy_cores"].get<double>(), 1.0 / 0.35);

  // Cells that were not traced, and sequential cells, carry none.
  EXPECT_FALSE(cell_of(cells, "tm1", "shared", 2000, 4)->contains("explained"));
  EXPECT_FALSE(cell_of(cells, "tm1", "private", 1000, 1)->contains("explained"));
  EXPECT_FALSE(cell_of(cells, "tm1", "shared", 1000, "seq")->contains("explained"));
}

// A traced cell gets one more row, with "traced" in the run column and an empty rate. Its figures
// fill the columns after the state, which stay empty in the rows of single runs.
TEST_F(ReportExplainedExport, CsvHasTheStateAndARowOfFiguresPerTracedCell) {
  ToolRun run = report({"--csv", "series.csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> lines = text_lines(file_text(report_folder_path(folder, "series.csv")));
  // One row per run of the 36 cells, and one per traced cell.
  ASSERT_EQ(lines.size(), 1u + 36 * 3 + 7);
  // Gives the first line with this beginning, or an empty string that then fails the comparison
  // and shows what was missing. Shared cells come before private ones, so a beginning that stops
  // short of the state finds the shared row.
  auto row = [&](const std::string& start) {
    auto at = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
    return at == lines.end() ? std::string() : *at;
  };
  EXPECT_EQ(row("tm1,1000,4,traced,"),
            "tm1,1000,4,traced,,shared,1,0.6,6,0.1,0.44,0.2,0.05,0.19,0.3023255813953488,4,2150000,false");
  EXPECT_EQ(row("tm2,2000,4,traced,"), "tm2,2000,4,traced,,shared,1,0.14,,,0.945,0.05,0,0.895,0.125,4,800,true");
  // The state has to be part of the beginning here: the shared tm2 cell at 1000 iterations and 4
  // threads is traced too and would be found first.
  EXPECT_EQ(row("tm2,1000,4,traced,,private,"),
            "tm2,1000,4,traced,,private,1,2.857142857142857,1,2.857142857142857,0.2857142857142857,"
            "0.14285714285714285,0,0.14285714285714285,0,4,250000,false");
  // The rate tells this row from the shared one, whose first sequential run is 800 and not 1000.
  EXPECT_EQ(row("tm1,1000,seq,1,1000,"), "tm1,1000,seq,1,1000,private,,,,,,,,,,,,");
  // The traced row follows the cell's runs.
  auto traced = std::find(lines.begin(), lines.end(), row("tm1,1000,4,traced,"));
  // The line before is read next through index -1, which needs an element in front of this one.
  ASSERT_NE(traced, lines.begin());
  EXPECT_EQ(traced[-1], "tm1,1000,4,3,1200,shared,,,,,,,,,,,,");
}

TEST_F(ReportExplainedExport, AnOlderExportWithoutStatesOrFiguresIsABaseline) {
  // Written as the report wrote it before states and traced figures.
  ASSERT_TRUE(report_folder_write(folder, "old.json", R"({"format": "tv2 series", "version": 1,
    "machine": "old box", "date": "2026-01-01T00:00:00+0000", "runs": 2,
    "lists": {"iterations": [1000], "threads": [1, 4]}, "startup_ms": null,
    "cells": [
      {"variant": "tm1", "iterations": 1000, "threads": "seq", "rates": [800, 801], "median": 800.5, "min": 800, "max": 801},
      {"variant": "tm1", "iterations": 1000, "threads": 4, "rates": [600, 610], "median": 605, "min": 600, "max": 610}
    ]})"));
  ToolRun run = report({"--baseline", "old.json"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The missing fields are no reason for a warning either: stderr stays empty.
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(has(run.out, "\n| tm1 | 1000 | 4 | 1200 | 605 | 1.983 |\n")) << run.out;
  // Its cells are the shared ones; the private ones are only now; no traced figures to set beside.
  EXPECT_FALSE(has(run.out, "| tm1 private | 1000 | 4 |")) << run.out;
  EXPECT_TRUE(has(run.out, "tm1 private 1000 iterations 4 threads")) << run.out;
  // The spaces matter: only the heading of the traced figures is written "now / baseline", while
  // the table of rates has the column "now/baseline", which is present in this report.
  EXPECT_FALSE(has(run.out, "now / baseline")) << run.out;
}

TEST_F(ReportExplainedExport, ABaselineWithFiguresIsSetBesideThem) {
  // The export has to be made before the trace below is replaced, since it keeps the old figures
  // to compare with.
  ASSERT_EQ(report({"--json", "before.json"}).status, 0);
  // The second tm2 run at 4 threads now lasts 8 ms instead of 4: busy 24 / 12 = 2, speedup 2 / 12;
  // 1 ms before the chunks and 5 ms after them, of 12.
  ASSERT_TRUE(report_folder_write(folder, "runs/traces/shared.tm2.1000.4.2.txt",
                                  "tv2 trace 1\ncommand ../vorna2tm2/dry 4 250\nlaunch_ns 10000000\nexit_ns 18000000\n"
                                  "records 5\n0 -1 10100000 13900000 100000 0 0\n1 0 10500000 13500000 3000000 0 0\n"
                                  "2 0 10500000 13500000 3000000 1 1\n3 0 10500000 13500000 3000000 2 2\n"
                                  "4 0 10500000 13500000 3000000 3 3\n"));
  ToolRun run = report({"--baseline", "before.json"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> lines = text_lines(run.out);
  auto start = std::find(lines.begin(), lines.end(), "### Where the time goes, now / baseline");
  ASSERT_NE(start, lines.end()) << run.out;
  // The slice below ends 13 lines after the heading, so a shorter output must stop the test here.
  ASSERT_GE(lines.end() - start, 13) << run.out;
  // The 11 lines are the sentence, a blank line, two header lines and the seven traced cells. Only
  // the tm2 cell at 1000 iterations and 4 threads may differ between its two sides. Figures that
  // are null in the export appear as "- / -".
  EXPECT_EQ(std::vector<std::string>(start + 2, start + 13),
            (std::vector<std::string>{
                "The traced runs of each series, for the cells both traced.", "",
                ("| Variant | Iterations | Threads | Cores busy | Work per iteration | Speedup | No chunk running | "
                 "Waiting for a core |"),
                "| --- | ---: | ---: | ---: | ---: | ---: | ---: | ---: |",
                "| tm1 | 1000 | 1 | 0.714 / 0.714 | 1.00 / 1.00 | 0.714 / 0.714 | 28.6% / 28.6% | 0.0% / 0.0% |",
                "| tm1 | 1000 | 4 | 0.600 / 0.600 | 6.00 / 6.00 | 0.100 / 0.100 | 44.0% / 44.0% | 30.2% / 30.2% |",
                "| tm2 | 1000 | 1 | 0.840 / 0.840 | 1.05 / 1.05 | 0.800 / 0.800 | 16.0% / 16.0% | 0.0% / 0.0% |",
                "| tm2 | 1000 | 4 | 2.00 / 3.00 | 12.0 / 12.0 | 0.167 / 0.250 | 50.0% / 25.0% | 0.0% / 0.0% |",
                "| tm2 | 2000 | 4 | 0.140 / 0.140 | - / - | - / - | 94.5% / 94.5% | 12.5% / 12.5% |",
                "| tm1 private | 1000 | 4 | 2.00 / 2.00 | 1.00 / 1.00 | 2.00 / 2.00 | 50.0% / 50.0% | 0.0% / 0.0% |",
                "| tm2 private | 1000 | 4 | 2.86 / 2.86 | 1.00 / 1.00 | 2.86 / 2.86 | 28.6% / 28.6% | 0.0% / 0.0% |"}))
      << run.out;
  // The rates of the private cells are compared as the shared ones are.
  EXPECT_TRUE(has(run.out, "\n| tm2 private | 1000 | 4 | 2800 | 2800 | 1.000 |\n")) << run.out;
}

// A baseline's traced figures are held to what traced runs can give; one beyond is refused,
// naming the file, the cell and the field, before anything is printed.
TEST_F(ReportExplainedExport, ABaselinesFiguresOutOfBoundsAreRefused) {
  ASSERT_EQ(report({"--json", "before.json"}).status, 0);
  nlohmann::json root = nlohmann::json::parse(file_text(report_folder_path(folder, "before.json")), nullptr, false);
  ASSERT_FALSE(root.is_discarded());
  // Looks for the first traced cell, as only such a cell has figures to spoil. Its index is kept
  // because the expected message names the cell by it.
  size_t traced = 0;
  while (traced < root["cells"].size() && !root["cells"][traced].contains("explained")) ++traced;
  ASSERT_LT(traced, root["cells"].size());
  // One figure to spoil: the value put in, how the message prints it, and the range the message
  // gives. The value is stored as a double, so -3 is printed as "-3.0".
  struct Case {
    const char* field;
    double value;
    const char* shown;
    const char* bounds;
  };
  // Work and speedup have a lower bound above zero, so 1e-300 is refused although it is positive.
  // Shares end at 1, which 1.5 exceeds just as 1e60 does.
  const Case cases[] = {
      {"busy_cores", 1.5e70, "1.5e+70", "0 to 1e+07"},      {"busy_cores", -0.5, "-0.5", "0 to 1e+07"},
      {"work_per_iteration", -3, "-3.0", "1e-12 to 1e+12"}, {"speedup", 1e-300, "1e-300", "1e-12 to 1e+12"},
      {"no_chunk_share", 1e60, "1e+60", "0 to 1"},          {"waiting_share", 1.5, "1.5", "0 to 1"},
      {"mean_chunk_ns", -1, "-1.0", "0 to 1e+15"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.shown);
    // Each case starts from a fresh copy of the good export, so exactly one field is out of bounds
    // and the message can only be about that one.
    nlohmann::json bad = root;
    bad["cells"][traced]["explained"][c.field] = c.value;
    ASSERT_TRUE(report_folder_write(folder, "bad.json", bad.dump()));
    ToolRun run = report({"--baseline", "bad.json"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tv2report: baseline: bad.json: cells[" + std::to_string(traced) + "] explained." + c.field +
                           " is " + c.shown + ", not a figure from " + c.bounds + "\n");
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace
