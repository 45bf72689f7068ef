// What tv2report does with missing, malformed and mismatched input.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "report_folder.h"

namespace {

// Every test starts with a thread list in place and adds the results files it needs. The list
// names 2 twice, but a repeated count is measured once: a row holds 3 parallel rates, for 1, 2 and
// 4 threads.
class ReportInput : public RunFolderTest {
 protected:
  void SetUp() override {
    RunFolderTest::SetUp();
    // A failed ASSERT returns only from the base SetUp, so this one has to stop by itself.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(report_folder_write(folder, "gencount.txt", "1 2 2 4\n"));
  }

  const std::string good_tm1 = "1000 800 800 1200 1600\n\n2000 1000 900 1500 3000\n\n";
};

// A missing variant is a warning on standard error, not a failure, and its columns are left out of
// the tables.
TEST_F(ReportInput, OneVariantMissingStillReports) {
  ASSERT_TRUE(report_folder_write(folder, "rv2tm2.txt", "1000 1000 900 1500 3000\n\n"));
  ToolRun run = report_tool_run(folder, {}, empty_path(folder));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(has(run.err, "rv2tm1.txt is missing")) << run.err;
  EXPECT_TRUE(has(run.out, "| Threads | tm2 Dhrystones/s | tm2 speedup | tm2 efficiency |\n")) << run.out;
  // The speedup is 3000 / 1000 = 3.000 over the sequential rate, and the efficiency 3.000 / 4
  // threads = 0.750.
  EXPECT_TRUE(has(run.out, "| 4 | 3000 | 3.000 | 0.750 |\n")) << run.out;
  EXPECT_FALSE(has(run.out, "tm1")) << run.out;
}

// With no variant left to report, the warning becomes an error, and no section heading is printed.
TEST_F(ReportInput, BothMissingIsAnError) {
  ToolRun run = report_tool_run(folder, {}, empty_path(folder));
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(has(run.err, "no results file")) << run.err;
  EXPECT_FALSE(has(run.out, "##")) << run.out;
}

TEST_F(ReportInput, MalformedLineIsNamedAndDrawsNoChart) {
  struct Case {
    const char* what;
    std::string tm2;
    int line;
    std::string reason;
  };
  // The limit 9007199254740992 is 2 to the power 53, up to which a double holds every whole
  // number; the fourth case is just one above it. The last two cases miss the 5 numbers of a row
  // by one either way: 4 and 6.
  const Case cases[] = {
      {"a rate that is not a number", "1000 1000 900 1500 3000\n\n2000 1200 12x0 0 2400\n\n", 3,
       "'12x0' is not a rate"},
      {"an iteration count that is not a number", "1e3 1000 900 1500 3000\n\n", 1, "'1e3' is not an iteration count"},
      {"a negative rate", "1000 1000 900 -1 3000\n\n", 1, "'-1' is not a rate"},
      {"a rate the statistics cannot hold", "1000 1000 900 9007199254740993 3000\n\n", 1,
       "'9007199254740993' is beyond the largest rate the report holds (9007199254740992)"},
      {"the largest 64-bit rate", "1000 1000 900 1500 3000\n\n2000 9223372036854775807 1 1 1\n\n", 3,
       "'9223372036854775807' is beyond the largest rate the report holds (9007199254740992)"},
      {"one rate short", "1000 1000 900 1500 3000\n\n2000 1200 1200 0\n\n", 3,
       "expected 5 numbers (n, the sequential rate and 3 parallel rates for the thread list), found 4"},
      {"one rate too many", "1000 1000 900 1500 3000 4000\n\n", 1,
       "expected 5 numbers (n, the sequential rate and 3 parallel rates for the thread list), found 6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Written anew for each case. tm1's file is well formed throughout, so only tm2's can cause
    // the error.
    ASSERT_TRUE(report_folder_write(folder, "rv2tm1.txt", good_tm1));
    ASSERT_TRUE(report_folder_write(folder, "rv2tm2.txt", c.tm2));
    // A chart of an earlier report must not stay behind as if it were this one's.
    ASSERT_TRUE(report_folder_write(folder, "tv2-scaling.png", "old"));
    ASSERT_TRUE(report_folder_write(folder, "tv2-scaling.svg", "old"));

    // This run keeps the test's own PATH, so a gnuplot installed there can be found: the chart
    // must be absent because of the bad row, not for want of a program. The folder is given by its
    // full path, which the message repeats before the file name.
    ToolRun run = report_tool_run(folder, {folder.root + "/run"});
    EXPECT_EQ(run.status, 1);
    std::string where = folder.root + "/run/rv2tm2.txt:" + std::to_string(c.line) + ": ";
    EXPECT_TRUE(has(run.err, where + c.reason + "\n")) << run.err;
    EXPECT_FALSE(has(run.out, "Chart:")) << run.out;
    // The old images must be gone, and the chart's data and script must not have been written. A
    // size of -1 means missing; an empty file would give 0 and fail.
    for (const char* chart_file : {"tv2-scaling.png", "tv2-scaling.svg", "tv2-scaling.dat", "tv2-scaling.gp"})
      EXPECT_EQ(report_folder_size(folder, chart_file), -1) << chart_file;
  }
}

TEST_F(ReportInput, TheLargestRateTheStatisticsHoldIsReportedExactly) {
  // The top of the range the report reads is taken and shown exactly.
  ASSERT_TRUE(report_folder_write(folder, "gencount.txt", "1\n"));
  // One thread count makes a row of 3 numbers. Equal rates give a speedup and efficiency of 1.000,
  // and the limit itself is accepted where one more is refused.
  ASSERT_TRUE(report_folder_write(folder, "rv2tm1.txt", "1000 9007199254740992 9007199254740992\n\n"));
  ToolRun run = report_tool_run(folder, {}, empty_path(folder));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(has(run.out, "| 1 | 9007199254740992 | 1.000 | 1.000 |\n")) << run.out;
}

TEST_F(ReportInput, MalformedLinesOfBothFilesAreNamed) {
  ASSERT_TRUE(report_folder_write(folder, "rv2tm1.txt", "1000 800 800\n\n"));
  ASSERT_TRUE(report_folder_write(folder, "rv2tm2.txt", "1000 1000 900 1500 3000\n\nx\n"));
  ToolRun run = report_tool_run(folder, {"."}, empty_path(folder));
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(has(run.err, "./rv2tm1.txt:1: ")) << run.err;
  EXPECT_TRUE(has(run.err, "./rv2tm2.txt:3: ")) << run.err;
}

// Each file is well formed alone; only the comparison of their second rows, 2000 against 3000,
// shows that they come from different lists. Nothing is tabulated then.
TEST_F(ReportInput, FilesOfDifferentListsAreRefused) {
  ASSERT_TRUE(report_folder_write(folder, "rv2tm1.txt", good_tm1));
  ASSERT_TRUE(report_folder_write(folder, "rv2tm2.txt", "1000 1000 900 1500 3000\n\n3000 1200 1200 0 2400\n\n"));
  ToolRun run = report_tool_run(folder, {}, empty_path(folder));
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(has(run.err, "./rv2tm1.txt:3 has iteration count 2000 but ./rv2tm2.txt:3 has 3000")) << run.err;
  EXPECT_FALSE(has(run.out, "##")) << run.out;
}

// A file that is there but cannot be read is not a missing one: the report stops, as the
// drivers do on a list they cannot read.
TEST_F(ReportInput, WhatCannotBeReadStopsTheReport) {
  struct Case {
    const char* what;
    const char* name;
    bool folder;  // else a link to itself
    std::string message;
  };
  // A link to itself fails when it is opened, while a folder opens for reading and fails at the
  // first read, hence "cannot open" and "cannot read". Neither depends on file permissions, which
  // would not stop a test run as root.
  const Case cases[] = {
      {"a results file that cannot be opened", "rv2tm2.txt", false,
       "cannot open ./rv2tm2.txt: Too many levels of symbolic links"},
      {"a thread list that cannot be read", "gencount.txt", true, "cannot read ./gencount.txt: Is a directory"},
      {"a thread list that cannot be opened", "gencount.txt", false,
       "cannot open ./gencount.txt: Too many levels of symbolic links"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(report_folder_write(folder, "rv2tm1.txt", good_tm1));
    std::string path = report_folder_path(folder, c.name);
    // mkdir and symlink both fail on a name that exists. The result is ignored because rv2tm2.txt
    // is not there to remove in the first case.
    std::remove(path.c_str());
    if (c.folder) {
      ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
    } else {
      ASSERT_EQ(symlink(path.c_str(), path.c_str()), 0);
    }
    ToolRun run = report_tool_run(folder, {}, empty_path(folder));
    EXPECT_EQ(run.status, 1);
    // Compared whole: in the thread list cases rv2tm2.txt is missing too, yet no warning about it
    // may come with the error.
    EXPECT_EQ(run.err, "tv2report: " + c.message + "\n");
    EXPECT_EQ(run.out, "");
    // rmdir removes the folder and fails on a link, which remove then deletes without following
    // it. Only then can gencount.txt be written as a plain file for the next case.
    rmdir(path.c_str());
    std::remove(path.c_str());
    ASSERT_TRUE(report_folder_write(folder, "gencount.txt", "1 2 2 4\n"));
  }
}

// A wrong command line gives status 2, where bad input gives 1. Naming the same folder twice
// counts as two.
TEST_F(ReportInput, MoreThanOneArgumentIsAUsageError) {
  ToolRun run = report_tool_run(folder, {".", "."}, empty_path(folder));
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err,
            "tv2report: more than one run folder ('.', '.')\nusage: tv2report [--json FILE] [--csv FILE] [--html FILE] "
            "[--baseline FILE] [--margin PERCENT] [RUN_DIR]\n");
  EXPECT_EQ(run.out, "");
}

TEST_F(ReportInput, HelpGoesToStandardOutput) {
  ToolRun run = report_tool_run(folder, {"--help"}, empty_path(folder));
  EXPECT_EQ(run.status, 0);
  // rfind from position 0 can match only at the start, so this asks whether the output begins with
  // the usage line.
  EXPECT_EQ(
      run.out.rfind(
          "usage: tv2report [--json FILE] [--csv FILE] [--html FILE] [--baseline FILE] [--margin PERCENT] [RUN_DIR]\n",
          0),
      0u)
      << run.out;
  EXPECT_TRUE(has(run.out, "--baseline FILE")) << run.out;
  EXPECT_EQ(run.err, "");
}

TEST_F(ReportInput, DoubleDashEndsTheOptions) {
  // The folder is named like an option that takes a file, so without "--" the argument would not
  // be read as a run folder.
  std::filesystem::create_directory(report_folder_path(folder, "--json"));
  // SetUp's gencount.txt lies one level up, not in this folder, so a row is just n and the
  // sequential rate. The sequential line has dashes for speedup and efficiency.
  ASSERT_TRUE(report_folder_write(folder, "--json/rv2tm1.txt", "1000 800\n\n"));
  ToolRun run = report_tool_run(folder, {"--", "--json"}, empty_path(folder));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(has(run.out, "| seq | 800 | - | - |\n")) << run.out;
}

TEST_F(ReportInput, ARunFolderThatIsNotThereIsNamed) {
  ASSERT_TRUE(report_folder_write(folder, "plain.txt", "x"));
  struct Case {
    const char* dir;
    std::string message;
  };
  // A name that does not exist and one that is a plain file get different messages, but both end
  // with status 1 and print no report.
  const Case cases[] = {{"no-such-folder", "tv2report: no-such-folder: no such run folder\n"},
                        {"plain.txt", "tv2report: plain.txt is not a folder\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir);
    ToolRun run = report_tool_run(folder, {c.dir}, empty_path(folder));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.message);
    EXPECT_EQ(run.out, "");
  }
}

TEST_F(ReportInput, StandardOutputThatFailsIsNamed) {
  ASSERT_TRUE(report_folder_write(folder, "rv2tm1.txt", good_tm1));
  ASSERT_TRUE(report_folder_write(folder, "rv2tm2.txt", good_tm1));
  // Every write to /dev/full fails as if the disk were full. tool_run_to is called directly
  // because report_tool_run cannot redirect the output.
  ToolRun run = tool_run_to(folder, TV2REPORT_PROGRAM, {"--csv", "out.csv"}, "/dev/full", empty_path(folder));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "tv2report: cannot write standard output\n");
  EXPECT_GT(report_folder_size(folder, "out.csv"), 0) << "the export is made all the same";
}

// Bytes of a file reach the terminal only as escapes.
TEST_F(ReportInput, ControlBytesOfAFileAreEscapedInMessages) {
  // The escape byte followed by [2J would clear a terminal. The row has its 5 numbers, so the rate
  // itself is at fault, and the message shows the byte as the four characters \x1B with the rest
  // unchanged.
  ASSERT_TRUE(report_folder_write(folder, "rv2tm1.txt", "1000 800 8\x1b[2J0 1 2\n\n"));
  ASSERT_TRUE(report_folder_write(folder, "rv2tm2.txt", good_tm1));
  ToolRun run = report_tool_run(folder, {}, empty_path(folder));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "tv2report: ./rv2tm1.txt:1: '8\\x1B[2J0' is not a rate\n");
}

}  // namespace
