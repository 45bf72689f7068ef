// The start-up timer against fake benchmark programs that log their runs.
#include "startup_time.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "report_folder.h"

namespace {

struct FakePrograms {
  ReportFolder folder;
  std::string old_cwd;
};

// root/run is the run folder; root/seq, root/vorna2tm1, root/vorna2tm2 hold the fakes.
void fake_write(const std::string& root, const std::string& program, const std::string& body) {
  std::filesystem::create_directories(root + "/" + program);
  ASSERT_TRUE(script_write(root + "/" + program + "/dry", "[ \"$*\" = \"1 0\" ] || exit 9\necho " +
                                                              program + " >> " + root + "/log\n" + body + "\n"));
}

class StartupTime : public ::testing::Test {
 protected:
  void SetUp() override {
    fakes_.folder = report_folder_make();
    ASSERT_FALSE(fakes_.folder.root.empty());
    for (const char* program : {"seq", "vorna2tm1", "vorna2tm2"})
      fake_write(fakes_.folder.root, program, "exit 0");
    fakes_.old_cwd = std::filesystem::current_path();
    std::filesystem::current_path(fakes_.folder.root + "/run");
  }
  void TearDown() override {
    std::filesystem::current_path(fakes_.old_cwd);
    report_folder_remove(fakes_.folder);
  }
  FakePrograms fakes_;
};

TEST_F(StartupTime, InterleavesTheProgramsAndGivesMedians) {
  // The tm2 fake sleeps, so its median must stand out from the others.
  fake_write(fakes_.folder.root, "vorna2tm2", "sleep 0.05; exit 0");
  StartupFigures figures;
  std::string error;
  ASSERT_TRUE(startup_measure(3, &figures, &error)) << error;
  EXPECT_EQ(figures.rounds, 3);
  EXPECT_GT(figures.seq_ms, 0);
  EXPECT_GE(figures.tm2_ms, 50);
  EXPECT_LT(figures.seq_ms, figures.tm2_ms);
  EXPECT_EQ(file_text(fakes_.folder.root + "/log"),
            "seq\nvorna2tm1\nvorna2tm2\nseq\nvorna2tm1\nvorna2tm2\nseq\nvorna2tm1\nvorna2tm2\n");
}

TEST_F(StartupTime, FailingProgramIsNamed) {
  fake_write(fakes_.folder.root, "vorna2tm1", "exit 3");
  StartupFigures figures;
  std::string error;
  EXPECT_FALSE(startup_measure(2, &figures, &error));
  EXPECT_NE(error.find("../vorna2tm1/dry 1 0 exited with status 3"), std::string::npos) << error;
}

TEST_F(StartupTime, MissingProgramIsNamed) {
  std::filesystem::remove(fakes_.folder.root + "/seq/dry");
  StartupFigures figures;
  std::string error;
  EXPECT_FALSE(startup_measure(1, &figures, &error));
  EXPECT_NE(error.find("cannot start ../seq/dry"), std::string::npos) << error;
}

}  // namespace
