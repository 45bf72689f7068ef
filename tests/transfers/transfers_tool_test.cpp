// tv2transfers as the series runs it: a matrix measured on two CPUs, the two ways a machine
// gives nothing to measure (status 3, the file saying why), usage and write errors, and a
// stop signal that leaves no file.
#include <sched.h>
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "process_run.h"
#include "temp_folder.h"
#include "text_file.h"
#include "transfers_file.h"
#include "transfers_measure.h"

#ifndef TV2TRANSFERS_PROGRAM
#error "TV2TRANSFERS_PROGRAM must give tv2transfers's path"
#endif

namespace {

// Each test starts the real program as a child process and judges it by its exit status, its two
// output streams and the file it leaves. SetUp gives every test a temporary folder and the list of
// usable CPUs.
class TransfersTool : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = temp_folder_make("tv2-transfers-tool");
    ASSERT_FALSE(folder.empty());
    std::string error;
    // Tests index cpus[0] and cpus.back() without checking, so an empty list must fail here: a
    // fatal failure in SetUp keeps the test body from running.
    cpus = transfers_cpus_usable(&error);
    ASSERT_FALSE(cpus.empty()) << error;
  }
  // GoogleTest calls this even after a fatal failure in SetUp, so the folder goes away when no
  // usable CPU was found too.
  void TearDown() override { temp_folder_remove(folder); }
  std::string path() const { return folder + "/transfers.txt"; }
  ProcessRun run(const std::vector<std::string>& args, const ProcessStart& how = {}) {
    return process_run(TV2TRANSFERS_PROGRAM, args, how);
  }

  std::string folder;
  std::vector<int> cpus;
};

TEST_F(TransfersTool, MeasuresEveryOrderedPairOfTheCpusGiven) {
  if (cpus.size() < 2) GTEST_SKIP() << "this machine gives the test one CPU";
  // The tool refuses a list that is not ascending, so this relies on transfers_cpus_usable giving
  // its CPUs in ascending order.
  const std::string list = std::to_string(cpus[0]) + "," + std::to_string(cpus[1]);
  ProcessRun done = run({"--round-trips", "400", "--cpus", list, path()});
  ASSERT_TRUE(done.exited) << done.err;
  EXPECT_EQ(done.status, 0) << done.err;
  EXPECT_EQ(done.err, "");
  // Direction counts: two CPUs give 2 x 1 = 2 ordered pairs, first to second and second to first,
  // which are the two cells checked below.
  EXPECT_NE(done.out.find("line transfers: 2 ordered pairs of 2 CPUs, 400 round trips each: one way "),
            std::string::npos)
      << done.out;
  TransferMatrix matrix;
  std::string error;
  ASSERT_TRUE(transfers_read(path(), &matrix, &error)) << error;
  EXPECT_EQ(matrix.unmeasured, "");
  EXPECT_EQ(matrix.round_trips, 400);
  EXPECT_EQ(matrix.cpus, (std::vector<int>{cpus[0], cpus[1]}));
  // A transfer between two cores takes at least a few nanoseconds and far less than 100 us.
  for (double ns : {matrix.ns[0][1], matrix.ns[1][0]}) {
    EXPECT_GT(ns, 1.0);
    EXPECT_LT(ns, 100000.0);
  }
}

TEST_F(TransfersTool, OneUsableCpuIsNothingToMeasure) {
  // The child inherits the affinity of the thread that starts it.
  cpu_set_t before, one;
  ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
  CPU_ZERO(&one);
  CPU_SET(cpus.back(), &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  ProcessRun done = run({path()});
  // The old mask comes back before any check of the run, because a failed ASSERT returns at once
  // and would leave this process, and the tests after this one, on a single CPU.
  ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
  ASSERT_TRUE(done.exited) << done.err;
  EXPECT_EQ(done.status, 3);
  const std::string why =
      "only one CPU is usable (CPU " + std::to_string(cpus.back()) + "): no pair of cores to move a line between";
  // Status 3 is reported on standard output, with the same reason that the file holds after
  // "unmeasured".
  EXPECT_EQ(done.out, "line transfers cannot be measured: " + why + " (" + path() + " says so)\n");
  // A missing file reads as "" here, so it fails the comparison with a readable message instead of
  // accessing an empty optional.
  EXPECT_EQ(file_read(path()).value_or(""), "tv2 transfers 1\nunmeasured " + why + "\n");
}

TEST_F(TransfersTool, PinningRefusedIsNothingToMeasure) {
  // No machine has CPU 1023 online, so a thread cannot be pinned to it.
  ProcessRun done = run({"--round-trips", "10", "--cpus", std::to_string(cpus[0]) + ",1023", path()});
  ASSERT_TRUE(done.exited) << done.err;
  EXPECT_EQ(done.status, 3) << done.err;
  TransferMatrix matrix;
  std::string error;
  ASSERT_TRUE(transfers_read(path(), &matrix, &error)) << error;
  // "Invalid argument" is the text of EINVAL, which Linux returns when an affinity mask holds no
  // CPU the thread may use.
  EXPECT_EQ(matrix.unmeasured, "pinning refused: cannot pin a thread to CPU 1023: Invalid argument");
  EXPECT_TRUE(matrix.cpus.empty());
}

// The name becomes the end of the test's name, so it must be unique among the cases and hold only
// letters, digits or underscores.
struct UsageCase {
  const char* name;
  std::vector<std::string> args;
  const char* message;  // the first line of standard error
};

class TransfersToolUsage : public TransfersTool, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(TransfersToolUsage, RefusedWithTheArgumentNamed) {
  ProcessRun done = run(GetParam().args);
  ASSERT_TRUE(done.exited);
  EXPECT_EQ(done.status, 2);
  // Only the text before the first line end is compared, since the usage follows it. Without a
  // line end, find gives npos and substr takes the whole text.
  EXPECT_EQ(done.err.substr(0, done.err.find('\n')), GetParam().message);
  EXPECT_NE(done.err.find("usage: tv2transfers"), std::string::npos) << done.err;
  EXPECT_EQ(done.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TransfersToolUsage,
    ::testing::Values(
        UsageCase{"NoFile", {}, "tv2transfers: FILE is missing"},
        UsageCase{"TwoFiles", {"a.txt", "b.txt"}, "tv2transfers: one FILE only, not 'b.txt' as well"},
        UsageCase{"NoRoundTrips",
                  {"--round-trips", "0", "a.txt"},
                  "tv2transfers: --round-trips needs a whole number of round trips per pair from 1 to 10000000, not "
                  "'0'"},
        UsageCase{"OneCpu",
                  {"--cpus", "3", "a.txt"},
                  "tv2transfers: --cpus needs two or more CPU numbers, ascending, between commas (0,3,12), not '3'"},
        UsageCase{"CpusDescending",
                  {"--cpus", "2,1", "a.txt"},
                  "tv2transfers: --cpus needs two or more CPU numbers, ascending, between commas (0,3,12), not "
                  "'2,1'"}),
    [](const ::testing::TestParamInfo<UsageCase>& param_info) { return std::string(param_info.param.name); });

TEST_F(TransfersTool, UnwritableFileIsAFailureNamingIt) {
  // Nothing creates the folder "no", so the file cannot be opened. CPU 1023 alone would give
  // status 3, as in the pinning test, so status 1 shows that the failed write decides the outcome.
  ProcessRun done = run({"--round-trips", "10", "--cpus", std::to_string(cpus[0]) + ",1023", folder + "/no/t.txt"});
  ASSERT_TRUE(done.exited);
  EXPECT_EQ(done.status, 1);
  EXPECT_NE(done.err.find("tv2transfers: cannot write " + folder + "/no/t.txt"), std::string::npos) << done.err;
}

TEST_F(TransfersTool, StopSignalLeavesNoFile) {
  if (cpus.size() < 2) GTEST_SKIP() << "this machine gives the test one CPU";
  ProcessStart how;
  // Each pair takes seconds at this count; the signal comes during the first, and ends it.
  how.while_running = [](pid_t pid) {
    // The pause lets the child start up and reach its measuring before the signal arrives.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(pid, SIGTERM);
  };
  const std::string list = std::to_string(cpus[0]) + "," + std::to_string(cpus[1]);
  auto start = std::chrono::steady_clock::now();
  ProcessRun done = run({"--round-trips", "10000000", "--cpus", list, path()}, how);
  // The time includes the 300 ms pause before the signal, which leaves about 1.7 s for the child
  // to stop.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << "it did not stop within the pair";
  // The child must die of SIGTERM itself rather than exit with a status, so whoever started it can
  // tell a stop from a failure.
  EXPECT_FALSE(done.exited);
  EXPECT_EQ(done.term_signal, SIGTERM);
  // An absent value means there is no file to read; an empty file would not pass as absent.
  EXPECT_FALSE(file_read(path()).has_value());
}

}  // namespace
