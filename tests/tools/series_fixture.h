// A series of three runs of each driver in a test's run folder, worked out by hand:
// threads 1 and 4; passes of 1000, 0 and 2000 iterations; noisy, failed and clear cells.
#pragma once

#include "report_folder.h"

// (Re)writes run/runs/ with its lists, members and startup.txt.
bool series_fixture_write(const ReportFolder& folder);

// Makes the series in dir ("runs", "runs/private") hold `runs` members of each driver by
// repeating its first three in turn: the same cells with enough runs for verdicts.
bool series_fixture_widen(const ReportFolder& folder, const std::string& dir, int runs);

// Rewrites run/runs/ as five runs of each driver of one pass of 1000 iterations, threads 1, 4
// and 8: at 1 thread the two interleave, at 4 tm2's runs are all above tm1's and at 8 all
// below, a round's two runs rising and falling together at both, enough for verdicts across
// the report's 3 cells.
bool series_fixture_clear(const ReportFolder& folder);

// A test with that series in a folder of its own.
class SeriesFolderTest : public RunFolderTest {
 protected:
  void SetUp() override {
    RunFolderTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(series_fixture_write(folder));
  }

  // The lines of a report from the heading to the next heading of a pass ("## "), or none.
  static std::vector<std::string> section(const std::string& out, const std::string& heading);
};
