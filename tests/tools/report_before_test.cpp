// tv2report on a series run against the build before (runs/against/): now against before in the
// findings first, in its own section, in the JSON and the CSV; worked out by hand, 8 rounds of
// one pass at 1 and 4 threads, the build before's tm2 at half our rates, its tm1 at ours.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "report_folder.h"

namespace {

class ReportBefore : public RunFolderTest {
 protected:
  void SetUp() override {
    RunFolderTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(std::filesystem::create_directories(report_folder_path(folder, "runs/against")));
    for (const char* dir : {"runs/", "runs/against/"}) {
      ASSERT_TRUE(report_folder_write(folder, std::string(dir) + "geninput.txt", "1000\n"));
      ASSERT_TRUE(report_folder_write(folder, std::string(dir) + "gencount.txt", "1 4\n"));
    }
    for (int i = 0; i < 8; ++i) {
      const std::string run = std::to_string(i + 1) + ".txt";
      auto line = [](int one, int four) {
        return "1000 2000 " + std::to_string(one) + " " + std::to_string(four) + "\n\n";
      };
      ASSERT_TRUE(report_folder_write(folder, "runs/rv2tm2." + run, line(1000 + 10 * i, 3000 + 20 * i)));
      ASSERT_TRUE(
          report_folder_write(folder, "runs/rv2tm1." + run, line(1005 + 10 * (i * 3 % 8), 2990 + 20 * (i * 5 % 8))));
      ASSERT_TRUE(report_folder_write(folder, "runs/against/rv2tm2." + run, line(500 + 5 * i, 1500 + 10 * i)));
      ASSERT_TRUE(report_folder_write(folder, "runs/against/rv2tm1." + run,
                                      line(1005 + 10 * (i * 5 % 8), 2990 + 20 * (i * 3 % 8))));
    }
  }
};

TEST_F(ReportBefore, FindingsLeadWithItAndEveryOutputCarriesIt) {
  const std::string json = report_folder_path(folder, "series.json"), csv = report_folder_path(folder, "series.csv");
  ToolRun run = report_tool_run(folder, {"--json", json, "--csv", csv}, empty_path(folder));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(has(run.out,
                  "## Findings\n\n"
                  "- tm2 is 2.00 times as fast as before at 1 thread, faster in 2 of 2 cells (2.00); no cell got "
                  "slower.\n"
                  "- tm1 is not called faster or slower than before in any of its 2 cells (now/before 1.00): "))
      << run.out;
  EXPECT_TRUE(has(run.out,
                  "## Now against before\n\nBefore: the build whose drivers ran in the same rounds as these, "
                  "from ./runs/against; 8 runs of each driver.\n"))
      << run.out;
  EXPECT_TRUE(has(run.out, "\n| tm2 | 1000 | 4 | 3070 | 1535 | 2.000, faster (")) << run.out;
  EXPECT_TRUE(has(run.out, "\n| tm1 | 1000 | 1 | 1040 | 1040 | 1.000, ")) << run.out;

  const nlohmann::json root = nlohmann::json::parse(file_text(json), nullptr, false);
  ASSERT_FALSE(root.is_discarded());
  EXPECT_EQ(root["before"]["runs"], 8);
  EXPECT_EQ(root["before_cells"].size(), 6u);  // the sequential runs and 1 and 4 threads of each driver
  size_t answered = 0;
  for (const nlohmann::json& cell : root["cells"]) {
    if (!cell.contains("against_before")) continue;
    ++answered;
    EXPECT_NE(cell["threads"], "seq");
    if (cell["variant"] == "tm2") {
      EXPECT_EQ(cell["against_before"]["answer"], "faster") << cell.dump();
      EXPECT_DOUBLE_EQ(cell["against_before"]["ratio"].get<double>(), 2.0);
    } else {
      EXPECT_NE(cell["against_before"]["answer"], "faster") << cell.dump();
      EXPECT_NE(cell["against_before"]["answer"], "slower") << cell.dump();
    }
  }
  EXPECT_EQ(answered, 4u);

  const std::string rows = file_text(csv);
  EXPECT_TRUE(has(rows, "\ntm2 before,1000,4,3,1520,shared,")) << rows;
  EXPECT_TRUE(has(rows, "\ntm1 before,1000,seq,8,2000,shared,")) << rows;
}

// Without runs/against/, nothing of it anywhere.
// The page's rates panel draws the build before's medians beside ours, one dashed line per driver.
TEST_F(ReportBefore, ThePagesChartDrawsItsRates) {
  ToolRun run = report_tool_run(folder, {"--html", report_folder_path(folder, "page.html")}, empty_path(folder));
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string page = file_text(report_folder_path(folder, "page.html"));
  const size_t rates = page.find("data-panel=\"rates\""), end = page.find("</svg>", rates);
  ASSERT_NE(rates, std::string::npos) << page;
  const std::string panel = page.substr(rates, end - rates);
  for (const char* variant : {"tm1", "tm2"})
    EXPECT_TRUE(has(panel, "<g class=\"line\" data-kind=\"before\" data-variant=\"" + std::string(variant) +
                               "\" data-state=\"shared\" data-iterations=\"1000\">"))
        << variant << "\n"
        << panel;
  // Its tm2 at half our rates: at 4 threads 1500 + 10 i over rounds i = 0 to 7, median 1535.
  EXPECT_TRUE(has(panel, "<title>tm2 before, 1000 iterations, 4 threads: median 1535 Dhrystones/s</title>")) << panel;
  EXPECT_TRUE(has(panel, ">tm2 before, 1000 iterations</text>")) << panel;  // in the key
}

TEST_F(ReportBefore, WithoutTheBuildBeforeNoneOfIt) {
  std::filesystem::remove_all(report_folder_path(folder, "runs/against"));
  ToolRun run = report_tool_run(folder, {}, empty_path(folder));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(has(run.out, "before")) << run.out;
}

// A build before's series that cannot be used is named, and the report goes on without it.
TEST_F(ReportBefore, AnUnusableSeriesBeforeIsLeftOut) {
  ASSERT_TRUE(report_folder_write(folder, "runs/against/rv2tm1.3.txt", "1000 x\n"));
  ToolRun run = report_tool_run(folder, {}, empty_path(folder));
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_TRUE(has(run.err, "tv2report: the report goes on without the build before\n")) << run.err;
  EXPECT_FALSE(has(run.out, "## Now against before")) << run.out;
  EXPECT_TRUE(has(run.out, "## Findings")) << run.out;

  // A run of the build before that is missing is a run that failed, as one of ours is.
  std::filesystem::remove(report_folder_path(folder, "runs/against/rv2tm1.3.txt"));
  run = report_tool_run(folder, {}, empty_path(folder));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(has(run.err,
                  "tv2report: note: ./runs/against/rv2tm1.3.txt is missing; the series has 8 runs of each "
                  "driver, and run 3 of tm1 counts as failed\n"))
      << run.err;
  EXPECT_TRUE(has(run.out, "## Now against before")) << run.out;
}

}  // namespace
