// The findings that open the report: each verdict named with its ratio, the runtimes that do not
// differ in one sentence with their range, the shared state against the sequential run, the
// private state's best, and a report without verdicts saying that no difference was found.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "report_folder.h"
#include "series_fixture.h"

namespace {

// The items of the report's Findings section, without their "- ".
std::vector<std::string> findings_of(const std::string& out) {
  std::vector<std::string> lines = text_lines(out), items;
  auto start = std::find(lines.begin(), lines.end(), "## Findings");
  if (start == lines.end()) return items;
  for (auto line = start + 1; line != lines.end() && line->rfind("## ", 0) != 0; ++line)
    if (line->rfind("- ", 0) == 0) items.push_back(line->substr(2));
  return items;
}

using ReportFindings = SeriesFolderTest;

TEST_F(ReportFindings, TooFewRunsSayNoDifferenceWasFoundAndWhatWouldAllowOne) {
  ToolRun run = report_tool_run(folder, {}, empty_path(folder));
  ASSERT_EQ(run.status, 0) << run.err;
  // The findings follow the context lines; the report still opens with the machine.
  EXPECT_EQ(run.out.rfind("Machine: ", 0), 0u);
  EXPECT_LT(run.out.find("Start-up: "), run.out.find("## Findings"));
  EXPECT_LT(run.out.find("## Findings"), run.out.find("## 1000 iterations"));
  EXPECT_EQ(findings_of(run.out),
            (std::vector<std::string>{
                "No difference between tm2 and tm1 was found: 3 runs each are too few for an interval across 3 cells; "
                "tv2runs 4 would do (tm2/tm1 0.323 to 1.667 across 3 cells).",
                "3 cells have nothing to compare: tm2 or tm1 has no run there that measured something.",
                "On shared state every parallel cell of 2 threads or more is at least as fast as the sequential run "
                "(speedup 1.000 to 3.100)."}))
      << run.out;
}

TEST_F(ReportFindings, VerdictsAreGroupedByWhatTheySay) {
  ASSERT_TRUE(series_fixture_clear(folder));
  ToolRun run = report_tool_run(folder, {}, empty_path(folder));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(findings_of(run.out),
            (std::vector<std::string>{
                "tm2 is faster than tm1 in 1 cell: 1.667 times tm1's rate at 4 threads (interval 1.520 to 2.000).",
                "tm2 is slower than tm1 in 1 cell: 0.551 times tm1's rate at 8 threads (interval 0.510 to 0.611).",
                "tm2 and tm1 are the same within 5% in the other cell (tm2/tm1 1.001).",
                "On shared state 1 of the 4 cells of 2 threads or more is slower than the sequential run (speedup "
                "0.675)."}))
      << run.out;
}

TEST_F(ReportFindings, SingleResultsFilesGiveNoVerdicts) {
  ASSERT_TRUE(report_folder_write(folder, "gencount.txt", "1 4\n"));
  ASSERT_TRUE(report_folder_write(folder, "rv2tm1.txt", "1000 800 800 400\n\n"));
  ASSERT_TRUE(report_folder_write(folder, "rv2tm2.txt", "1000 800 800 1600\n\n"));
  std::filesystem::remove_all(report_folder_path(folder, "runs"));
  ToolRun run = report_tool_run(folder, {}, empty_path(folder));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(findings_of(run.out),
            (std::vector<std::string>{"There are no verdicts: the report reads one results file of each driver, not a "
                                      "series of runs (tv2runs makes one).",
                                      "On shared state 1 of the 2 cells of 2 threads or more is slower than the "
                                      "sequential run (speedup 0.500)."}))
      << run.out;
}

// Every cell the same: the sentence speaks of them all, not of "any" of them, as the sentence
// that finds no difference does.
TEST_F(ReportFindings, EveryCellTheSameSaysAll) {
  struct Case {
    const char* threads;
    int slots;
    const char* where;
  };
  const Case cases[] = {
      {"1 2 4\n", 3, "in all 3 cells"}, {"1 4\n", 2, "in both cells"}, {"4\n", 1, "in the one cell compared"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.threads);
    std::filesystem::remove_all(report_folder_path(folder, "runs"));
    std::filesystem::create_directory(report_folder_path(folder, "runs"));
    ASSERT_TRUE(report_folder_write(folder, "runs/geninput.txt", "1000\n"));
    ASSERT_TRUE(report_folder_write(folder, "runs/gencount.txt", c.threads));
    for (int run = 1; run <= 5; ++run) {
      // n, the sequential rate, then the same rate at every thread count, for tm1 and tm2 alike.
      std::string line = "1000 " + std::to_string(1000 + run);
      for (int slot = 0; slot < c.slots; ++slot) line.append(" ").append(std::to_string(2000 + run));
      for (const char* variant : {"tm1", "tm2"})
        ASSERT_TRUE(report_folder_write(folder, "runs/rv2" + std::string(variant) + "." + std::to_string(run) + ".txt",
                                        line + "\n\n"));
    }
    ToolRun run = report_tool_run(folder, {}, empty_path(folder));
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> findings = findings_of(run.out);
    ASSERT_FALSE(findings.empty()) << run.out;
    EXPECT_EQ(findings[0], std::string("tm2 and tm1 are the same within 5% ") + c.where + " (tm2/tm1 1.000).")
        << run.out;
  }
}

}  // namespace
