// The results file: when it is created, how it is written out, and its failures.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "driver_fixture.h"

namespace {

class ResultsFileTest : public DriverBuildTest {
 protected:
  // The driver runs in tv2, so the results file is looked for there; the full path is for the
  // plain mkdir and symlink calls, which know nothing of the run folder.
  std::string results_path() { return run_folder_path(folder, std::string("tv2/") + build().results_file); }
};

// Only gencount.txt is written, so the run fails for want of geninput.txt. The old results must
// survive byte for byte and no child may have been started.
TEST_P(ResultsFileTest, MissingIterationListLeavesEarlierResultsUntouched) {
  ASSERT_TRUE(run_folder_write(folder, "tv2/gencount.txt", "1\n"));
  ASSERT_TRUE(run_folder_write(folder, std::string("tv2/") + build().results_file, "10 5 5\n\n"));
  DriverRun run = driver_run(folder, build().program);
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "cannot open the input file geninput.txt\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(results(build()), "10 5 5\n\n");
  EXPECT_TRUE(calls().empty());
}

TEST_P(ResultsFileTest, ResultsFileThatCannotBeOpenedIsNamed) {
  lists("10\n", "1\n");
  // A folder in its place cannot be opened for writing, whatever the user's rights.
  ASSERT_EQ(mkdir(results_path().c_str(), 0755), 0);
  DriverRun run = driver_run(folder, build().program);
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, std::string("cannot open the results file ") + build().results_file + "\n");
  EXPECT_TRUE(calls().empty());
}

TEST_P(ResultsFileTest, EarlierResultsAreReplaced) {
  lists("10\n", "1\n");
  // The 501 old bytes are more than one short pass writes, so a file opened without truncation
  // would show leftover x's as an extra line below.
  ASSERT_TRUE(run_folder_write(folder, std::string("tv2/") + build().results_file, std::string(500, 'x') + "\n"));
  DriverRun run = driver_run(folder, build().program);
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.status, 0);
  // One sequential rate and one parallel rate follow the 10, and the empty entry is the blank line
  // that closes the pass.
  EXPECT_EQ(results_shapes(results(build())), (std::vector<std::string>{"10 # #", ""}));
}

TEST_P(ResultsFileTest, WriteErrorIsReportedOnceAndFailsTheRun) {
  lists("10 20\n", "1\n");
  // Opening /dev/full succeeds and each write to it fails with ENOSPC, so the failure comes at the
  // write and not at the open as in the test above.
  ASSERT_EQ(symlink("/dev/full", results_path().c_str()), 0);
  DriverRun run = driver_run(folder, build().program);
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            std::string(build().name) + ": " + build().results_file + ": cannot write: No space left on device\n");
  // The measurements go on and stay on the console.
  EXPECT_EQ(calls().size(), 4u);
  // Two passes of one sequential and one parallel run make the 4 calls. The 20, right-aligned in
  // 10 characters, is the row of the second pass, printed after the first write could have failed.
  EXPECT_NE(run.out.find("\n        20"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Builds, ResultsFileTest, testing::Values(&build_tm2, &build_tm1), build_name);

struct ModeCase {
  const char* name;
  int umask_value;
  mode_t mode;
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class ResultsModeTest : public DriverTest, public testing::WithParamInterface<ModeCase> {};

TEST_P(ResultsModeTest, IsCreatedWith0664LessTheUmask) {
  lists("10\n", "");
  DriverStart how;
  how.umask_value = GetParam().umask_value;
  DriverRun run = driver_run(folder, build_tm2.program, how);
  ASSERT_TRUE(run.exited);
  ASSERT_EQ(run.status, 0) << run.err;
  struct stat info;
  ASSERT_EQ(stat(run_folder_path(folder, "tv2/rv2tm2.txt").c_str(), &info), 0);
  // The mask drops the file type bits that st_mode also carries.
  EXPECT_EQ(info.st_mode & 07777, GetParam().mode);
}

// Umask 0000 is the telling case: a file created with 0666 would also come out as 0664 under 0002
// and 0644 under 0022.
INSTANTIATE_TEST_SUITE_P(Umasks, ResultsModeTest,
                         testing::Values(ModeCase{"Umask0002", 0002, 0664}, ModeCase{"Umask0022", 0022, 0644},
                                         ModeCase{"Umask0000", 0000, 0664}),
                         [](const testing::TestParamInfo<ModeCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

}  // namespace
