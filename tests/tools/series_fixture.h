// A series of three runs of each driver in a test's run folder, worked out by hand:
// threads 1 and 4; passes of 1000, 0 and 2000 iterations; noisy, failed and clear cells.
#pragma once

#include <gtest/gtest.h>

#include "report_folder.h"

// (Re)writes run/runs/ with its lists, members and startup.txt.
bool series_fixture_write(const ReportFolder& folder);

// A test with that series in a folder of its own.
class SeriesFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = report_folder_make();
    ASSERT_FALSE(folder.root.empty());
    ASSERT_TRUE(series_fixture_write(folder));
  }
  void TearDown() override { report_folder_remove(folder); }

  static bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

  ReportFolder folder;
};
