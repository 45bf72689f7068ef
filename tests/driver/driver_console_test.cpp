// The console tables, the results file and the child command lines of both builds.
#include <gtest/gtest.h>

#include "driver_fixture.h"

namespace {

// Runs the driver in a prepared run folder and compares its console text, results file and
// recorded child calls with exact expectations, once for each build. Measured rates differ from
// run to run, so the tests take them from the results file and build the expected console text
// around them, which also proves that both places show the same rate. Where the children are made
// to fail, the rates are fixed zeros and the tables can be spelled out literally.
class ConsoleTest : public DriverBuildTest {};

TEST_P(ConsoleTest, SamplePassPrintsTheTablesAndWritesTheResultsLine) {
  lists("1000\n", "1 2\n");
  DriverRun run = driver_run(folder, build().program);
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");

  std::string text = results(build());
  ASSERT_EQ(results_shapes(text), (std::vector<std::string>{"1000 # # #", ""}));
  std::vector<long> numbers = results_numbers(text);
  // The iteration count, the sequential rate and one rate for each of the two thread counts. This
  // must stop the test on a mismatch, because the lines below index up to 3.
  ASSERT_EQ(numbers.size(), 4u);
  for (size_t i = 1; i < numbers.size(); ++i) EXPECT_GT(numbers[i], 0) << "rate " << i;
  // Exactly one space between numbers, then the empty line.
  EXPECT_EQ(text, std::to_string(numbers[0]) + " " + std::to_string(numbers[1]) + " " + std::to_string(numbers[2]) +
                      " " + std::to_string(numbers[3]) + "\n\n");
  // A parallel row shows the iterations of one thread: 1000 / 2 = 500 in the row for two threads.
  EXPECT_EQ(run.out, expected_pass(build(), 1000, numbers[1], {{1, 1000, numbers[2]}, {2, 500, numbers[3]}}));
}

TEST_P(ConsoleTest, FailedRunsKeepTheColumnsInPlace) {
  // Written out in full, rates all 0, so the widths are checked without the test's own formatter.
  lists("1000\n", "1 2\n");
  control("seq", "* * exit 1\n");
  control(build().parallel_folder, "* * exit 1\n");
  DriverRun run = driver_run(folder, build().program);
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, std::string("\n-----------------Sequential Execution--------------------------\n"
                                 "\nIterations Dhrystones/Sec"
                                 "\n      1000          0"
                                 "\n----------------------------------------------------------------\n") +
                         build().parallel_banner +
                         "\n   Threads   Iterations/Thread Dhrystones/Sec"
                         "\n         1                1000          0"
                         "\n         2                 500          0"
                         "\n----------------------------------------------------------------\n");
  // A failed run still writes its 0, so a reader can match rates to thread counts by position.
  EXPECT_EQ(results(build()), "1000 0 0 0\n\n");
}

TEST_P(ConsoleTest, StartsEachProgramWithItsTwoDecimalArguments) {
  // 10^8 / 3 in single precision is 33333334, one more than the integer quotient.
  lists("100000000 7\n", "1 3\n");
  DriverRun run = driver_run(folder, build().program);
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.status, 0);
  std::string parallel = build().parallel_program;
  // Between 2^24 and 2^25 a float moves in steps of 2, so 33333333.3 lands on 33333334. The small
  // count 7 / 3 is simply cut to 2.
  EXPECT_EQ(calls(),
            (std::vector<std::string>{"../seq/dry 1 100000000", parallel + " 1 100000000", parallel + " 3 33333334",
                                      "../seq/dry 1 7", parallel + " 1 7", parallel + " 3 2"}));
}

TEST_P(ConsoleTest, EmptyIterationListRunsNothing) {
  lists("", "1 2\n");
  // Old content makes the check below strict: the driver has to empty the file even when it runs
  // nothing.
  ASSERT_TRUE(run_folder_write(folder, std::string("tv2/") + build().results_file, "earlier\n"));
  DriverRun run = driver_run(folder, build().program);
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(results(build()), "");
  EXPECT_TRUE(calls().empty());
}

TEST_P(ConsoleTest, MissingThreadListGivesBothHeadersAndNoParallelRows) {
  // Written directly because lists() would also create gencount.txt.
  ASSERT_TRUE(run_folder_write(folder, "tv2/geninput.txt", "10 20"));
  DriverRun run = driver_run(folder, build().program);
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  std::string text = results(build());
  ASSERT_EQ(results_shapes(text), (std::vector<std::string>{"10 #", "", "20 #", ""}));
  std::vector<long> numbers = results_numbers(text);
  ASSERT_EQ(numbers.size(), 4u);
  // The numbers run 10, rate, 20, rate across both passes, hence the indexes 1 and 3.
  EXPECT_EQ(run.out, expected_pass(build(), 10, numbers[1], {}) + expected_pass(build(), 20, numbers[3], {}));
  EXPECT_EQ(calls(), (std::vector<std::string>{"../seq/dry 1 10", "../seq/dry 1 20"}));
}

INSTANTIATE_TEST_SUITE_P(Builds, ConsoleTest, testing::Values(&build_tm2, &build_tm1), build_name);

}  // namespace
