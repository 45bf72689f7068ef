// The chart: drawn by gnuplot as PNG and SVG, with outside text kept inert in its script.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "chart_script.h"
#include "gnuplot_run.h"
#include "report_folder.h"

namespace {

class ReportChart : public ::testing::Test {
 protected:
  void SetUp() override {
    gnuplot = program_on_path("gnuplot", search_path());
    if (gnuplot.empty()) GTEST_SKIP() << "gnuplot is not on PATH (apt-get install gnuplot-nox)";
    folder = report_folder_make();
    ASSERT_FALSE(folder.root.empty());
  }
  void TearDown() override { report_folder_remove(folder); }

  std::string gnuplot;
  ReportFolder folder;
};

TEST_F(ReportChart, DrawsPngAndSvgInTheRunFolder) {
  ASSERT_TRUE(report_folder_write(folder, "gencount.txt", "1 2 2 4\n"));
  ASSERT_TRUE(report_folder_write(folder, "rv2tm1.txt", "1000 800 800 1200 0\n\n2000 1000 900 1500 3000\n\n"));
  ASSERT_TRUE(report_folder_write(folder, "rv2tm2.txt", "1000 1000 900 1500 3000\n\n2000 1200 1200 0 2400\n\n"));

  ToolRun run = report_tool_run(folder, {});
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> lines = text_lines(run.out);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "Chart: ./tv2-scaling.png and ./tv2-scaling.svg");

  EXPECT_GT(report_folder_size(folder, "tv2-scaling.png"), 0);
  std::string png = file_text(report_folder_path(folder, "tv2-scaling.png"));
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");

  std::string svg = file_text(report_folder_path(folder, "tv2-scaling.svg"));
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  std::string machine = lines.front().substr(std::string("Machine: ").size());
  for (const std::string& text : {std::string("tm1, 1000 iterations"), std::string("tm2, 2000 iterations"),
                                  std::string("sequential, 1000 iterations"),
                                  std::string("ideal (threads x sequential), 2000 iterations"),
                                  std::string("Threads"), std::string("Dhrystones per second"), machine})
    EXPECT_NE(svg.find(text), std::string::npos) << text;
}

TEST_F(ReportChart, OutsideTextInTheScriptRunsNothing) {
  // A run folder and a processor model full of what gnuplot would otherwise act on.
  std::string dir = folder.root + "/run/it's `here`";
  ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
  std::string ran = folder.root + "/ran";
  std::string machine = "Model's `touch " + ran + "` @x $0 \"q\" \\n\nsecond line";

  VariantResults tm1;
  tm1.name = "tm1";
  tm1.present = true;
  ResultsLine line;
  line.n = 1000;
  line.seq_rate = 800;
  line.rates = {1200, 1600};
  tm1.lines = {line};
  std::vector<VariantResults> variants = {tm1};
  std::vector<Pass> passes = {{1000, {&variants[0].lines[0]}}};
  std::vector<int32_t> threads = {2, 4};

  ChartFiles files = chart_files(dir);
  std::ofstream(files.data) << chart_data(passes, variants, threads);
  std::ofstream(files.script) << chart_script(files, passes, variants, threads, machine);
  std::string error;
  ASSERT_TRUE(gnuplot_run(gnuplot, files.script, &error)) << error;

  struct stat info;
  EXPECT_NE(stat(ran.c_str(), &info), 0) << "a command in the title was run";
  EXPECT_EQ(stat(files.png.c_str(), &info), 0);
  std::string svg = file_text(files.svg);
  EXPECT_NE(svg.find("`touch " + ran + "` @x $0"), std::string::npos) << "the title is not shown as written";
  EXPECT_NE(svg.find("second line"), std::string::npos);
}

TEST(GnuplotRun, FailureIsReported) {
  std::string gnuplot = program_on_path("gnuplot", search_path());
  if (gnuplot.empty()) GTEST_SKIP() << "gnuplot is not on PATH";
  std::string error;
  EXPECT_FALSE(gnuplot_run(gnuplot, "/nonexistent/tv2-no-such-script.gp", &error));
  EXPECT_NE(error.find("exited with status"), std::string::npos) << error;
}

}  // namespace
