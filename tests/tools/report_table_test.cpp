// The tables tv2report prints for a run folder: rates, speedups and efficiencies
// worked out by hand from the sample files.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "report_folder.h"

namespace {

class ReportTable : public RunFolderTest {
 protected:
  // The lines of out from the heading of the pass with n iterations up to the blank line after its table.
  static std::vector<std::string> table_of(const std::string& out, const std::string& n) {
    std::vector<std::string> lines = text_lines(out);
    auto heading = std::find(lines.begin(), lines.end(), "## " + n + " iterations");
    if (heading == lines.end() || heading + 1 == lines.end()) return {};
    auto end = std::find(heading + 2, lines.end(), "");
    return std::vector<std::string>(heading + 2, end);
  }
};

TEST_F(ReportTable, BothVariantsWithRepeatInThreadList) {
  // "2 2" runs once, so every line holds three parallel rates: for 1, 2 and 4 threads.
  ASSERT_TRUE(report_folder_write(folder, "gencount.txt", "1 2 2 4\n"));
  ASSERT_TRUE(report_folder_write(folder, "rv2tm1.txt", "1000 800 800 1200 1600\n\n2000 1000 0 1500 3000\n\n"));
  ASSERT_TRUE(report_folder_write(folder, "rv2tm2.txt", "1000 1000 900 1500 3000\n\n2000 1200 1200 0 2400\n\n"));

  ToolRun run = report_tool_run(folder, {}, empty_path(folder));
  ASSERT_EQ(run.status, 0) << run.err;

  std::vector<std::string> header = {
      "| Threads | tm1 Dhrystones/s | tm1 speedup | tm1 efficiency | tm2 Dhrystones/s | tm2 speedup | tm2 efficiency |",
      "| ---: | ---: | ---: | ---: | ---: | ---: | ---: |"};
  std::vector<std::string> first = header;
  first.insert(first.end(), {
                                "| seq | 800 | - | - | 1000 | - | - |",
                                "| 1 | 800 | 1.000 | 1.000 | 900 | 0.900 | 0.900 |",
                                "| 2 | 1200 | 1.500 | 0.750 | 1500 | 1.500 | 0.750 |",
                                "| 4 | 1600 | 2.000 | 0.500 | 3000 | 3.000 | 0.750 |",
                            });
  std::vector<std::string> second = header;
  second.insert(second.end(), {
                                  "| seq | 1000 | - | - | 1200 | - | - |",
                                  "| 1 | failed | - | - | 1200 | 1.000 | 1.000 |",
                                  "| 2 | 1500 | 1.500 | 0.750 | failed | - | - |",
                                  "| 4 | 3000 | 3.000 | 0.750 | 2400 | 2.000 | 0.500 |",
                              });
  EXPECT_EQ(table_of(run.out, "1000"), first) << run.out;
  EXPECT_EQ(table_of(run.out, "2000"), second) << run.out;

  std::vector<std::string> lines = text_lines(run.out);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front().rfind("Machine: ", 0), 0u) << lines.front();
  EXPECT_NE(lines.front().find(" cores; "), std::string::npos) << lines.front();
  EXPECT_LT(run.out.find("## 1000 iterations"), run.out.find("## 2000 iterations"));

  // No gnuplot on this PATH: one line says so, the tables stand, no chart files.
  EXPECT_EQ(lines.back(), "No chart: gnuplot is not installed (apt-get install gnuplot-nox).");
  EXPECT_EQ(report_folder_size(folder, "tv2-scaling.png"), -1);
  EXPECT_EQ(report_folder_size(folder, "tv2-scaling.svg"), -1);
}

TEST_F(ReportTable, FileEndingEarlyLeavesItsCellsEmpty) {
  ASSERT_TRUE(report_folder_write(folder, "gencount.txt", "2\n"));
  ASSERT_TRUE(report_folder_write(folder, "rv2tm1.txt", "1000 800 1200\n\n"));
  ASSERT_TRUE(report_folder_write(folder, "rv2tm2.txt", "1000 1000 1500\n\n3000 1000 500\n\n"));

  ToolRun run = report_tool_run(folder, {}, empty_path(folder));
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> rows = table_of(run.out, "3000");
  ASSERT_EQ(rows.size(), 4u) << run.out;
  EXPECT_EQ(rows[2], "| seq | - | - | - | 1000 | - | - |");
  EXPECT_EQ(rows[3], "| 2 | - | - | - | 500 | 0.500 | 0.250 |");
}

// The thread list is read as the driver reads it; each case has tm1's file alone.
TEST_F(ReportTable, ThreadListGivesTheRows) {
  struct Case {
    const char* what;
    std::optional<std::string> gencount;  // nullopt: no gencount.txt
    std::string results;
    std::vector<std::string> rows;  // after the header
  };
  const Case cases[] = {
      {"no list: no parallel runs", std::nullopt, "1000 800\n\n", {"| seq | 800 | - | - |"}},
      {"repeats in a row run once",
       "4 4\n4\n",
       "1000 800 1600\n\n",
       {"| seq | 800 | - | - |", "| 4 | 1600 | 2.000 | 0.500 |"}},
      {"a repeat apart from its twin runs again",
       "2 1 2\n",
       "1000 800 800 400 1000\n\n",
       {"| seq | 800 | - | - |", "| 2 | 800 | 1.000 | 0.500 |", "| 1 | 400 | 0.500 | 0.500 |",
        "| 2 | 1000 | 1.250 | 0.625 |"}},
      {"a token that is not a number ends the list",
       "1 2 oops 4\n",
       "1000 800 400 800\n\n",
       {"| seq | 800 | - | - |", "| 1 | 400 | 0.500 | 0.500 |", "| 2 | 800 | 1.000 | 0.500 |"}},
      {"zero threads has no efficiency",
       "0 3\n",
       "1000 800 0 1200\n\n",
       {"| seq | 800 | - | - |", "| 0 | failed | - | - |", "| 3 | 1200 | 1.500 | 0.500 |"}},
      {"a failed sequential run leaves nothing to divide by",
       "2\n",
       "1000 0 1200\n\n",
       {"| seq | failed | - | - |", "| 2 | 1200 | - | - |"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::remove(report_folder_path(folder, "gencount.txt").c_str());
    if (c.gencount) {
      ASSERT_TRUE(report_folder_write(folder, "gencount.txt", *c.gencount));
    }
    ASSERT_TRUE(report_folder_write(folder, "rv2tm1.txt", c.results));

    ToolRun run = report_tool_run(folder, {}, empty_path(folder));
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> rows = table_of(run.out, "1000");
    ASSERT_GE(rows.size(), 2u) << run.out;
    EXPECT_EQ(rows[0], "| Threads | tm1 Dhrystones/s | tm1 speedup | tm1 efficiency |");
    EXPECT_EQ(std::vector<std::string>(rows.begin() + 2, rows.end()), c.rows) << run.out;
  }
}

// Single results files are one run of each driver, not interleaved: they are set side by side
// in the tables without tm2/tm1 lines, and no advice on a K of runs that no series was made of.
TEST_F(ReportTable, SingleResultsFilesGetNoVerdictsAndNoAdvice) {
  ASSERT_TRUE(report_folder_write(folder, "gencount.txt", "1 4\n"));
  ASSERT_TRUE(report_folder_write(folder, "rv2tm1.txt", "1000 800 800 1600\n\n"));
  ASSERT_TRUE(report_folder_write(folder, "rv2tm2.txt", "1000 1000 900 3000\n\n"));
  ToolRun run = report_tool_run(folder, {}, empty_path(folder));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(has(run.out, "| 4 | 1600 | 2.000 | 0.500 | 3000 | 3.000 | 0.750 |")) << run.out;
  EXPECT_FALSE(has(run.out, "tm2/tm1")) << run.out;
  EXPECT_FALSE(has(run.out, "would do")) << run.out;
}

// Against a baseline that cannot be run again, the advice counts its runs as they are: one
// baseline run against K now gives at least p = 2 / (K + 1), so 19 runs now reach the bar of
// 1 in 10 for one cell, where a baseline that grew with them would need 3.
TEST_F(ReportTable, TheAdviceAgainstABaselineKeepsItsRuns) {
  ASSERT_TRUE(report_folder_write(folder, "rv2tm1.txt", "1000 800\n\n"));
  ASSERT_TRUE(report_folder_write(folder, "base.json", R"({"format": "tv2 series", "version": 1,
    "machine": "m", "date": "d", "runs": 1, "lists": {"iterations": [1000], "threads": []}, "startup_ms": null,
    "cells": [{"variant": "tm1", "iterations": 1000, "threads": "seq", "rates": [700]}]})"));
  ToolRun run = report_tool_run(folder, {"--baseline", "base.json"}, empty_path(folder));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(has(run.out, "\n1 run each is too few for an interval across 1 cell; tv2runs 19 would do.\n")) << run.out;
}

}  // namespace
