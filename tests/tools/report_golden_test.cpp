// The report of a real main job's series (both states, traces, start-up) against a baseline,
// compared byte for byte with what tv2report printed and wrote for it when the fixture was
// kept: the tables, verdict lines and exports must not move unless a change means them to.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "machine_line.h"
#include "process_run.h"
#include "report_folder.h"

#ifndef REPORT_FIXTURE_DIR
#error "REPORT_FIXTURE_DIR must name the folder of the kept main job"
#endif

namespace {

const std::string fixture = REPORT_FIXTURE_DIR;

// Only this machine's line and the date change from run to run; the baseline's own line stays.
std::string machine_placed(std::string text, bool every) {
  const std::string machine = machine_line();
  for (size_t at = text.find(machine); at != std::string::npos; at = text.find(machine, at)) {
    text.replace(at, machine.size(), "<machine>");
    if (!every) break;
  }
  return text;
}

std::string date_placed(const std::string& text) {
  return std::regex_replace(text, std::regex("\n  \"date\": \"[^\"]*\","), "\n  \"date\": \"<date>\",",
                            std::regex_constants::format_first_only);
}

class ReportGolden : public RunFolderTest {
 protected:
  void SetUp() override {
    RunFolderTest::SetUp();
    if (HasFatalFailure()) return;
    ProcessRun untar =
        process_run("/bin/tar", {"-xzf", fixture + "/series.tar.gz", "-C", report_folder_path(folder, "")});
    ASSERT_TRUE(untar.exited && untar.status == 0) << untar.err;
    // A gnuplot that draws nothing, so the chart's data and script are kept without it.
    ASSERT_TRUE(script_write(folder.root + "/no-programs/gnuplot", ": > tv2-scaling.png\n: > tv2-scaling.svg\n"));
  }

  static std::string expected(const std::string& name) { return file_text(fixture + "/" + name); }
  std::string written(const std::string& name) const { return file_text(report_folder_path(folder, name)); }
};

TEST_F(ReportGolden, TheMainJobsReportAndExportsAreAsKept) {
  ToolRun run = report_tool_run(
      folder, {"--json", "report.json", "--csv", "report.csv", "--baseline", "tv2-report.prev.json", "."},
      empty_path(folder));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(machine_placed(run.out, false), expected("report.md"));
  EXPECT_EQ(date_placed(machine_placed(written("report.json"), false)), expected("report.json"));
  EXPECT_EQ(written("report.csv"), expected("report.csv"));
  EXPECT_EQ(written("tv2-scaling.dat"), expected("tv2-scaling.dat"));
  EXPECT_EQ(machine_placed(written("tv2-scaling.gp"), true), expected("tv2-scaling.gp"));
}

}  // namespace
