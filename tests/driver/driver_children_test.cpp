// Timing and failures of the children: rates of short runs, failed runs, output order.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <sstream>

#include "driver_fixture.h"

namespace {

class ChildrenTest : public DriverBuildTest {};

TEST_P(ChildrenTest, SubSecondRunsGetTheirTrueRate) {
  // Each run sleeps 0.1 s, so its rate is at most 10 n. Timed by whole seconds, as the driver
  // once was, a run within one second would show n itself and one across a boundary n / 1.
  const long n = 1000000;
  lists("1000000\n", "2\n");
  control("seq", "* * sleep 0.1\n");
  control(build().parallel_folder, "* * sleep 0.1\n");
  DriverRun run = driver_run(folder, build().program);
  ASSERT_TRUE(run.exited);
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<long> numbers = results_numbers(results(build()));
  ASSERT_EQ(numbers.size(), 3u);
  for (size_t i = 1; i < numbers.size(); ++i) {
    EXPECT_GT(numbers[i], n) << "rate " << i;
    EXPECT_LE(numbers[i], 10 * n) << "rate " << i;
  }
}

TEST_P(ChildrenTest, FlushesItsOutputBeforeEveryChild) {
  // stdout is a file here, so fully buffered: without a flush before each child, the
  // children's text would land ahead of the driver's rows.
  lists("1000\n", "1\n");
  control("seq", "* * print <seq>\n");
  control(build().parallel_folder, "* * print <par>\n");
  DriverRun run = driver_run(folder, build().program);
  ASSERT_TRUE(run.exited);
  ASSERT_EQ(run.status, 0) << run.err;
  std::string text = results(build());
  std::vector<long> numbers = results_numbers(text);
  ASSERT_EQ(numbers.size(), 3u);
  std::string expected = expected_pass(build(), 1000, numbers[1], {{1, 1000, numbers[2]}});
  std::string sequential_row = "\n      1000";
  std::string parallel_row = "\n         1                1000";
  expected.insert(expected.find(sequential_row) + sequential_row.size(), "<seq>");
  expected.insert(expected.find(parallel_row) + parallel_row.size(), "<par>");
  EXPECT_EQ(run.out, expected);
}

TEST_P(ChildrenTest, APipeReadLateCountsInNoRate) {
  // Many short passes into a pipe of one page that is read only after 2 s: the driver has
  // to wait for the reader, and no run's clock may run meanwhile.
  std::string geninput;
  for (int i = 0; i < 40; ++i) geninput += std::to_string(1000000 + i) + "\n";
  lists(geninput, "1\n");
  int ends[2];
  ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
  ASSERT_GE(fcntl(ends[1], F_SETPIPE_SZ, 4096), 4096);
  DriverStart how;
  how.output = DriverStart::OUTPUT_FD;
  how.stdout_fd = ends[1];
  pid_t driver = driver_start(folder, build().program, how);
  close(ends[1]);
  ASSERT_GT(driver, 0);
  timespec late = {2, 0};
  nanosleep(&late, nullptr);
  std::string out;
  char chunk[4096];
  for (ssize_t got; (got = read(ends[0], chunk, sizeof chunk)) > 0;) out.append(chunk, got);
  close(ends[0]);
  DriverRun run = driver_wait(folder, driver);

  ASSERT_TRUE(run.exited);
  ASSERT_EQ(run.status, 0) << run.err;
  size_t tables = 0;
  for (size_t at = out.find("Sequential Execution"); at != std::string::npos;
       at = out.find("Sequential Execution", at + 1))
    ++tables;
  EXPECT_EQ(tables, 40u) << "the reader got every pass";
  // The fake child takes milliseconds; a run that had waited for the reader would show
  // 2 s, a rate below n / 2. Every run must have taken under a second.
  std::istringstream lines(results(build()));
  int passes = 0;
  for (std::string line; std::getline(lines, line);) {
    std::vector<long> numbers = results_numbers(line);
    if (numbers.empty()) continue;
    ++passes;
    ASSERT_EQ(numbers.size(), 3u) << line;
    EXPECT_GT(numbers[1], numbers[0]) << "sequential run of pass " << numbers[0];
    EXPECT_GT(numbers[2], numbers[0]) << "parallel run of pass " << numbers[0];
  }
  EXPECT_EQ(passes, 40);
}

INSTANTIATE_TEST_SUITE_P(Builds, ChildrenTest, testing::Values(&build_tm2, &build_tm1), build_name);

struct FailureCase {
  const char* name;
  const char* seq_control;  // nullptr: no control file
  const char* par_control;
  bool remove_parallel_program;
  std::vector<std::string> err_lines;  // "{P}" stands for the parallel program
  std::vector<std::string> calls;
  std::vector<bool> rate_is_zero;  // sequential, then t = 1, then t = 2
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class FailedRunTest : public DriverTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(FailedRunTest, IsReportedAfterTheTableRecordedAsZeroAndTheDriverGoesOn) {
  const FailureCase& c = GetParam();
  lists("1000\n", "1 2\n");
  if (c.seq_control != nullptr) control("seq", c.seq_control);
  if (c.par_control != nullptr) control("vorna2tm2", c.par_control);
  if (c.remove_parallel_program) {
    ASSERT_EQ(unlink(run_folder_path(folder, "vorna2tm2/dry").c_str()), 0);
  }

  // Both streams into one file, as on one terminal.
  DriverStart how;
  how.output = DriverStart::OUTPUT_ONE_FILE;
  DriverRun run = driver_run(folder, build_tm2.program, how);
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.status, 1);

  std::string expected_err;
  for (const std::string& line : c.err_lines) expected_err += with_parallel_program(line, build_tm2) + "\n";
  std::vector<std::string> expected_calls;
  for (const std::string& call : c.calls) expected_calls.push_back(with_parallel_program(call, build_tm2));
  EXPECT_EQ(calls(), expected_calls);

  std::string text = results(build_tm2);
  ASSERT_EQ(results_shapes(text), (std::vector<std::string>{"1000 # # #", ""}));
  std::vector<long> numbers = results_numbers(text);
  std::vector<long> shown;
  for (size_t i = 1; i < numbers.size(); ++i) {
    EXPECT_EQ(numbers[i] == 0, c.rate_is_zero[i - 1]) << "rate " << i << " is " << numbers[i];
    shown.push_back(numbers[i]);
  }
  // The console shows the same rates, 0 for the failed runs, in their columns, and after
  // the whole table one line per failed run: nothing doubled, nothing else.
  EXPECT_EQ(run.out,
            expected_pass(build_tm2, 1000, shown[0], {{1, 1000, shown[1]}, {2, 500, shown[2]}}) + expected_err);
}

INSTANTIATE_TEST_SUITE_P(Failures, FailedRunTest,
                         testing::Values(FailureCase{"ParallelProgramMissing",
                                                     nullptr,
                                                     nullptr,
                                                     true,
                                                     {"tv2tm2: {P} 1 1000: cannot start: No such file or directory",
                                                      "tv2tm2: {P} 2 500: cannot start: No such file or directory"},
                                                     {"../seq/dry 1 1000"},
                                                     {false, true, true}},
                                         FailureCase{"ParallelProgramExitsNonZero",
                                                     nullptr,
                                                     "2 * exit 3\n",
                                                     false,
                                                     {"tv2tm2: {P} 2 500: exit status 3"},
                                                     {"../seq/dry 1 1000", "{P} 1 1000", "{P} 2 500"},
                                                     {false, false, true}},
                                         FailureCase{"ParallelProgramKilled",
                                                     nullptr,
                                                     "1 * signal 9\n",
                                                     false,
                                                     {"tv2tm2: {P} 1 1000: killed by signal 9 (Killed)"},
                                                     {"../seq/dry 1 1000", "{P} 1 1000", "{P} 2 500"},
                                                     {false, true, false}},
                                         FailureCase{"SequentialProgramFails",
                                                     "* * exit 1\n",
                                                     nullptr,
                                                     false,
                                                     {"tv2tm2: ../seq/dry 1 1000: exit status 1"},
                                                     {"../seq/dry 1 1000", "{P} 1 1000", "{P} 2 500"},
                                                     {true, false, false}},
                                         // A program that started and chose 127 is not one that could not start.
                                         FailureCase{"ProgramThatItselfExits127",
                                                     "* * exit 127\n",
                                                     nullptr,
                                                     false,
                                                     {"tv2tm2: ../seq/dry 1 1000: exit status 127"},
                                                     {"../seq/dry 1 1000", "{P} 1 1000", "{P} 2 500"},
                                                     {true, false, false}}),
                         [](const testing::TestParamInfo<FailureCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

TEST_F(DriverTest, ProgramThatCannotBeExecutedIsNamedWithTheReason) {
  // A file without execute permission: exec fails with EACCES even for root.
  lists("1000\n", "");
  std::string seq = run_folder_path(folder, "seq/dry");
  ASSERT_EQ(unlink(seq.c_str()), 0);
  ASSERT_TRUE(run_folder_write(folder, "seq/dry", "not a program\n"));
  DriverRun run = driver_run(folder, build_tm1.program);
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "tv2tm1: ../seq/dry 1 1000: cannot start: Permission denied\n");
  EXPECT_EQ(results(build_tm1), "1000 0\n\n");
}

}  // namespace
