// A fresh run folder per test, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include "expected_text.h"
#include "run_folder.h"

// Gives a test its own run folder and short helpers to fill it before the driver runs and to read
// back what the run left. Write lists and controls first, then run the driver, then call calls()
// and results().
class DriverTest : public testing::Test {
 protected:
  void SetUp() override {
    folder = run_folder_make();
    ASSERT_FALSE(folder.root.empty()) << "cannot make a run folder";
  }
  void TearDown() override { run_folder_remove(folder); }

  void lists(const std::string& geninput, const std::string& gencount) {
    // A failed ASSERT returns from this helper only; the calling test goes on, marked as failed.
    ASSERT_TRUE(run_folder_write(folder, "tv2/geninput.txt", geninput));
    ASSERT_TRUE(run_folder_write(folder, "tv2/gencount.txt", gencount));
  }
  void control(const std::string& program_folder, const std::string& text) {
    ASSERT_TRUE(run_folder_write(folder, program_folder + "/control", text));
  }
  std::vector<std::string> calls() { return run_folder_lines(folder, "calls.log"); }
  std::string results(const DriverBuild& build) {
    // The placeholder keeps a missing file distinct from an empty one.
    return run_folder_read(folder, std::string("tv2/") + build.results_file).value_or("<missing>");
  }

  RunFolder folder;
};

// The same, run once per build.
class DriverBuildTest : public DriverTest, public testing::WithParamInterface<const DriverBuild*> {
 protected:
  const DriverBuild& build() { return *GetParam(); }
};

inline std::string build_name(const testing::TestParamInfo<const DriverBuild*>& param_info) {
  return param_info.param->name;
}
