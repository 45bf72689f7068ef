// A driver stopped or killed while its child runs: the child never outlives it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>

#include "driver_fixture.h"

namespace {

struct StopCase {
  const char* name;
  int sig;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class StopSignalTest : public DriverTest, public testing::WithParamInterface<StopCase> {};

TEST_P(StopSignalTest, IsPassedToTheChildAndEndsTheDriverAfterItWithFinishedPassesKept) {
  const int sig = GetParam().sig;
  lists("10 20 30\n", "1\n");
  control("seq", "1 20 sleep 20\n");
  pid_t driver = driver_start(folder, build_tm2.program);
  ASSERT_GT(driver, 0);
  bool second_pass_started = run_folder_wait_for_line(folder, "calls.log", "../seq/dry 1 20", 20);
  kill(driver, sig);  // the driver alone, not its process group
  DriverRun run = driver_wait(folder, driver);

  ASSERT_TRUE(second_pass_started);
  EXPECT_FALSE(run.exited);
  EXPECT_EQ(run.term_signal, sig);
  // The child got the signal, and the driver waited until it had ended.
  std::string got = std::to_string(sig);
  EXPECT_EQ(run_folder_lines(folder, "signals.log"), (std::vector<std::string>{"signal " + got, "ended " + got}));
  // The finished pass is kept whole; the stopped one leaves nothing, and nothing more runs.
  EXPECT_EQ(results_shapes(results(build_tm2)), (std::vector<std::string>{"10 # #", ""}));
  EXPECT_EQ(calls().size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalTest,
                         testing::Values(StopCase{"Terminate", SIGTERM}, StopCase{"Interrupt", SIGINT}),
                         [](const testing::TestParamInfo<StopCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

// Orphans of the drivers started here come to this process, which can then wait for them.
class SubreaperTest : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  }
  void TearDown() override {
    prctl(PR_SET_CHILD_SUBREAPER, 0);
    DriverTest::TearDown();
  }
};

TEST_F(SubreaperTest, AChildEndsWhenItsDriverIsKilled) {
  lists("10\n", "1\n");
  control("seq", "* * sleep 20\n");
  pid_t driver = driver_start(folder, build_tm1.program);
  ASSERT_GT(driver, 0);
  bool started = run_folder_wait_for_line(folder, "calls.log", "../seq/dry 1 10", 20);
  kill(driver, SIGKILL);
  DriverRun run = driver_wait(folder, driver);
  ASSERT_TRUE(started);
  EXPECT_EQ(run.term_signal, SIGKILL);

  std::vector<std::string> pids = run_folder_lines(folder, "pids.log");
  ASSERT_EQ(pids.size(), 1u);
  pid_t child = std::stoi(pids[0]);
  // Orphaned, the child is ours to wait for: it must end now, not after its 20 s.
  int status = 0;
  pid_t waited = 0;
  timespec step = {0, long{10} * 1000 * 1000};
  for (int tries = 0; tries < 1000 && waited == 0; ++tries) {
    waited = waitpid(child, &status, WNOHANG);
    if (waited == 0) nanosleep(&step, nullptr);
  }
  if (waited == 0) kill(child, SIGKILL);  // not left behind when the test fails
  ASSERT_EQ(waited, child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGKILL);
}

TEST_F(DriverTest, AnInterruptIgnoredAtStartStaysIgnoredAndIsNotPassedOn) {
  // Started as a background job or under nohup would start it.
  lists("10 20\n", "1\n");
  control("seq", "1 10 sleep 0.5\n");
  DriverStart how;
  how.sigint_ignored = true;
  pid_t driver = driver_start(folder, build_tm2.program, how);
  ASSERT_GT(driver, 0);
  bool started = run_folder_wait_for_line(folder, "calls.log", "../seq/dry 1 10", 20);
  kill(driver, SIGINT);
  DriverRun run = driver_wait(folder, driver);
  ASSERT_TRUE(started);
  ASSERT_TRUE(run.exited) << "ended by signal " << run.term_signal;
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run_folder_lines(folder, "signals.log").empty());
  EXPECT_EQ(results_shapes(results(build_tm2)), (std::vector<std::string>{"10 # #", "", "20 # #", ""}));
}

}  // namespace
