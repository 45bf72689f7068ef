// The child runner of the tools: what it says of a child, its time limit, its folder and
// output, the descriptors a child gets, and stop signals passed on.
#include "child_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "handed_over.h"
#include "int_text.h"
#include "report_folder.h"
#include "stop_signals.h"

#ifndef FD_LIST_PROGRAM
#error "FD_LIST_PROGRAM must give fd_list's path"
#endif

namespace {

// Every case runs twice: started by posix_spawn, and by fork and exec as the driver starts
// its programs (the way the start-up is timed).
class ChildProcessTest : public RunFolderTest, public ::testing::WithParamInterface<bool> {
 protected:
  // Each case must get its ChildProcess here, or both of its runs would test the same way of
  // starting.
  static ChildProcess started() {
    ChildProcess child;
    child.fork_exec = GetParam();
    return child;
  }
  // For cases that need just a program and a label; the other fields keep their defaults.
  static bool run(const std::string& path, const std::string& label, std::string* error) {
    ChildProcess child = started();
    child.program = path;
    child.label = label;
    return child_process_run(child, error);
  }
  // Writes a shell script into the test's folder and gives its path. A failed write marks the test
  // as failed but lets it go on.
  std::string program(const std::string& name, const std::string& body) {
    std::string path = folder.root + "/" + name;
    EXPECT_TRUE(script_write(path, body));
    return path;
  }
  // Signal 0 sends nothing and only asks whether the process exists. A child that ended but was
  // not waited for still exists, so false also shows that the runner reaped it.
  static bool alive(pid_t pid) { return kill(pid, 0) == 0; }
  pid_t pid_in(const std::string& name) { return file_pid(folder.root + "/" + name); }
};

TEST_P(ChildProcessTest, SaysHowTheChildEnded) {
  struct Case {
    const char* body;  // nullptr: no such program
    bool ok;
    std::string error;
  };
  const Case cases[] = {
      {"exit 0\n", true, ""},
      {"exit 3\n", false, "the fake exited with status 3"},
      {"kill -KILL $$\n", false, "the fake was killed by signal 9 (Killed)"},
      {nullptr, false, "cannot start {P}: No such file or directory"},
  };
  for (const Case& c : cases) {
    std::string path = folder.root + "/fake";
    // The last case needs a path with nothing at it, so the script of the case before has to go.
    std::remove(path.c_str());
    if (c.body) path = program("fake", c.body);
    SCOPED_TRACE(c.body ? c.body : "missing");
    ChildProcess child = started();
    child.program = path;
    child.label = "the fake";
    std::string error, expected = c.error;
    // {P} holds the place of the path, which is not known until the test's folder is made.
    if (expected.find("{P}") != std::string::npos) expected.replace(expected.find("{P}"), 3, path);
    EXPECT_EQ(child_process_run(child, &error), c.ok);
    EXPECT_EQ(error, expected);
  }
}

TEST_P(ChildProcessTest, AChildPastItsLimitIsStoppedAndNamed) {
  struct Case {
    const char* what;
    const char* body;
  };
  // exec puts sleep in the shell's place under the same id, so the pid file names the process to
  // be stopped. The second script stays a loop in the shell, whose trap ignores SIGTERM; its
  // sleeps are short, so one left behind soon ends.
  const Case cases[] = {
      {"ends at SIGTERM", "echo $$ > pid\nexec sleep 20\n"},
      {"ignores SIGTERM and gets SIGKILL", "trap '' TERM\necho $$ > pid\nwhile :; do sleep 0.05; done\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An id left over from the case before belongs to a dead process and would let the last check
    // pass wrongly.
    std::remove((folder.root + "/pid").c_str());
    ChildProcess child = started();
    child.program = program("hangs", c.body);
    child.label = "the hung one";
    child.dir = folder.root;
    // Short beside the 20 s sleep, so the child cannot have ended by itself when the limit runs
    // out.
    child.limit_s = 0.3;
    child.grace_s = 0.3;
    std::string error;
    EXPECT_FALSE(child_process_run(child, &error));
    EXPECT_EQ(error, "the hung one took longer than the limit of 0.3 s and was stopped");
    pid_t pid = pid_in("pid");
    // kill takes 0 and negative numbers for groups of processes, so alive may be asked only about
    // a positive id.
    ASSERT_GT(pid, 0);
    EXPECT_FALSE(alive(pid)) << "the child outlived its limit";
  }
}

TEST_P(ChildProcessTest, AChildWithinItsLimitRunsToItsEnd) {
  ChildProcess child = started();
  child.program = program("quick", "sleep 0.1\nexit 0\n");
  // Far above the 0.1 s that the script takes: a limit that is not reached must not change the
  // outcome.
  child.limit_s = 20;
  std::string error;
  EXPECT_TRUE(child_process_run(child, &error)) << error;
}

TEST_P(ChildProcessTest, RunsInItsFolderWithItsOutput) {
  std::filesystem::create_directory(folder.root + "/elsewhere");
  // A path relative to the test's folder names the program from the child's folder too.
  std::string path = std::filesystem::relative(program("where", "pwd\n"), std::filesystem::current_path());
  // With an absolute path the case would say nothing about relative ones.
  ASSERT_NE(path[0], '/');
  // Close-on-exec, so that the child can have the file only as the standard output that the runner
  // sets up.
  int out = open((folder.root + "/where.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(out, 0);
  ChildProcess child = started();
  child.program = path;
  child.dir = folder.root + "/elsewhere";
  child.stdout_to = out;
  std::string error;
  EXPECT_TRUE(child_process_run(child, &error)) << error;
  close(out);
  EXPECT_EQ(file_text(folder.root + "/where.out"),
            std::filesystem::canonical(folder.root + "/elsewhere").string() + "\n");
}

TEST_P(ChildProcessTest, NoDescriptorOfTheRunnerReachesTheChild) {
  std::string log = folder.root + "/fds.log";
  int out = open((folder.root + "/out").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(out, 0);
  ChildProcess child = started();
  // exec puts fd_list in the shell's place, so it lists what this child itself was given.
  child.program = program("lists", std::string("exec ") + FD_LIST_PROGRAM + " " + log + "\n");
  child.stdout_to = out;
  child.limit_s = 20;  // the limit's own way of waiting must not leak either
  // Taken before the run. A descriptor open in the child that is not among these counts as leaked.
  std::vector<std::string> allowed = handed_over();
  std::string error;
  EXPECT_TRUE(child_process_run(child, &error)) << error;
  close(out);
  std::vector<std::string> lines = text_lines(file_text(log));
  ASSERT_FALSE(lines.empty());
  // The closing "end" shows that the list was written whole; the loop then leaves this line out
  // and reads the number before the first space of each other line.
  EXPECT_EQ(lines.back(), "end");
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    std::string fd = lines[i].substr(0, lines[i].find(' '));
    EXPECT_NE(std::find(allowed.begin(), allowed.end(), fd), allowed.end()) << "open in the child: " << lines[i];
  }
}

TEST_P(ChildProcessTest, GivesTheCpuTimeItUsed) {
  struct Case {
    const char* what;
    const char* body;
    bool busy;
  };
  // The second script lasts 0.3 s by the clock, so a figure below 150 ms shows that CPU time is
  // given and not the time that passed.
  const Case cases[] = {
      {"busy", "i=0\nwhile [ $i -lt 200000 ]; do i=$((i + 1)); done\n", true},
      {"asleep", "sleep 0.3\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ChildProcess child = started();
    child.program = program(c.what, c.body);
    // No real time is negative, so the last check fails if the runner never wrote a figure.
    double cpu_ms = -1;
    child.cpu_ms = &cpu_ms;
    std::string error;
    ASSERT_TRUE(child_process_run(child, &error)) << error;
    if (c.busy)
      EXPECT_GT(cpu_ms, 50);
    else
      EXPECT_LT(cpu_ms, 150);
    EXPECT_GE(cpu_ms, 0);
  }
}

// Copies of one child run together as one measurement (the machine's ceiling): each copy
// below logs its start and waits until all of them have started, which it can only see when
// every one was started before any was waited for.
class ChildrenTogether : public ChildProcessTest {
 protected:
  // A copy that logs "start <pid>" and waits (at most 10 s) for count starts, then runs rest.
  std::string together(int count, const std::string& rest) {
    const std::string log = folder.root + "/starts.log";
    // Each copy looks at the shared log every 10 ms and exits with 9 after 1000 rounds. Were the
    // first copy waited for before the second was started, the count could not be reached and the
    // case would fail. The log only grows, so it must be removed before the next group of copies.
    return program("copy", "echo \"start $$\" >> " + log + "\ni=0\nwhile [ \"$(grep -c start " + log + ")\" -lt " +
                               std::to_string(count) + " ]; do\n  i=$((i + 1)); [ $i -gt 1000 ] && exit 9\n" +
                               "  sleep 0.01\ndone\n" + rest);
  }
  std::vector<pid_t> starts() {
    std::vector<pid_t> pids;
    for (const std::string& line : file_lines(folder.root + "/starts.log")) {
      pid_t pid = 0;
      // 6 is the length of "start "; a line without that beginning or without a number after it is
      // passed over.
      if (line.rfind("start ", 0) == 0 && int_text_parse(line.substr(6), &pid)) pids.push_back(pid);
    }
    return pids;
  }
};

TEST_P(ChildrenTogether, AllStartBeforeAnyIsWaitedForAndTheLastEndIsTimed) {
  ChildProcess child = started();
  // The copies sleep only once all four have started, so a time taken up to the last end cannot be
  // below 0.3 s.
  child.program = together(4, "sleep 0.3\nexit 0\n");
  child.label = "4 x copy";
  double seconds = 0;
  std::string error;
  EXPECT_TRUE(child_process_run_together(child, 4, &seconds, &error)) << error;
  EXPECT_EQ(starts().size(), 4u);
  EXPECT_GE(seconds, 0.3);
  for (pid_t pid : starts()) EXPECT_FALSE(alive(pid));
}

TEST_P(ChildrenTogether, SaysHowTheFirstFailedAndHowManyMore) {
  struct Case {
    const char* rest;
    std::string error;
  };
  // The first copy to make the folder fails; with "more", every copy but one fails.
  const Case cases[] = {
      {"mkdir first 2>/dev/null && exit 3\nexit 0\n", "3 x copy exited with status 3"},
      {"mkdir first 2>/dev/null && exit 0\nexit 4\n", "3 x copy exited with status 4, and 1 more of the 3 failed"},
      {"mkdir first 2>/dev/null && kill -KILL $$\nexit 0\n", "3 x copy was killed by signal 9 (Killed)"},
  };
  // mkdir succeeds for just one copy, whichever comes first, so the number of failures is fixed
  // though the copy is not. In the second case one copy exits with 0 and two with 4: one failure
  // is described and "1 more of the 3" is counted.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rest);
    // What the case before left would spoil this one: an old log lets copies through too early,
    // and an old folder makes mkdir fail in all three.
    std::filesystem::remove(folder.root + "/starts.log");
    std::filesystem::remove(folder.root + "/first");
    ChildProcess child = started();
    child.program = together(3, c.rest);
    child.label = "3 x copy";
    // The scripts name "first" by a relative path, so the copies must share this folder to compete
    // for it.
    child.dir = folder.root;
    double seconds = 0;
    std::string error;
    EXPECT_FALSE(child_process_run_together(child, 3, &seconds, &error));
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(starts().size(), 3u);
  }
  // A program that cannot be started is reported once, by its path, and not once for each of the
  // three copies.
  ChildProcess missing = started();
  missing.program = folder.root + "/none";
  double seconds = 0;
  std::string error;
  EXPECT_FALSE(child_process_run_together(missing, 3, &seconds, &error));
  EXPECT_EQ(error, "cannot start " + folder.root + "/none: No such file or directory");
}

TEST_P(ChildrenTogether, PastTheLimitEveryOneIsStopped) {
  // One copy ignores SIGTERM and must get SIGKILL; the others end at SIGTERM.
  ChildProcess child = started();
  // The loops have no end of their own, so a copy found dead below was stopped by the runner.
  child.program = together(3, "mkdir first 2>/dev/null && trap '' TERM\nwhile :; do sleep 0.05; done\n");
  child.label = "3 x hung";
  child.dir = folder.root;
  // Must leave all three scripts time to log their start, as the starts are counted below.
  child.limit_s = 0.5;
  child.grace_s = 0.3;
  double seconds = 0;
  std::string error;
  EXPECT_FALSE(child_process_run_together(child, 3, &seconds, &error));
  EXPECT_EQ(error, "3 x hung took longer than the limit of 0.5 s and was stopped");
  // Fewer than three ids would let the loop below pass without having looked at every copy.
  ASSERT_EQ(starts().size(), 3u);
  for (pid_t pid : starts()) EXPECT_FALSE(alive(pid)) << pid << " outlived the limit";
}

// A death test's child runs the test again from the start, SetUp included, and ends inside
// it, so no TearDown would remove a folder its SetUp made: the child works in the parent's
// folder instead, named to it in the environment.
class StopSignals : public ChildProcessTest {
 protected:
  static constexpr const char* folder_variable = "TV2_STOP_SIGNALS_TEST_FOLDER";
  void SetUp() override {
    // Found set only in a death test's child: the parent sets it after making its folder and
    // clears it in TearDown.
    if (const char* parents = std::getenv(folder_variable)) {
      folder.root = parents;
    } else {
      ChildProcessTest::SetUp();
      setenv(folder_variable, folder.root.c_str(), 1);
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
  void TearDown() override {
    // Cleared so that the next case makes a folder of its own instead of taking up this removed
    // one.
    unsetenv(folder_variable);
    ChildProcessTest::TearDown();
  }
};

// A single child is still started after the signal and then killed by it, as the error text shows,
// whereas child_process_run_together starts none (see NoCopyStartsAfterASignalCame).
TEST_P(StopSignals, ASignalBeforeTheChildStartsKillsItAtOnce) {
  std::string path = program("sleeps", "exec sleep 20\n");
  // The block runs in another process, where a failed EXPECT would not reach this one, so the
  // outcome goes back as the exit status: 0 when all held.
  EXPECT_EXIT(
      {
        stop_signals_start();
        kill(getpid(), SIGTERM);
        std::string error;
        bool ok = run(path, "sleeps", &error);
        _exit(!ok && stop_signal() == SIGTERM && error == "sleeps was killed by signal 15 (Terminated)" ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_P(StopSignals, ASignalIsPassedOnWaitedForAndEndsTheToolAlike) {
  // The child sends the tool SIGINT, then waits to be stopped by it.
  std::string path = program("stops-its-parent", "kill -INT $PPID\nexec sleep 20\n");
  // stop_signals_end is to end the process by the same SIGINT, so that whoever started the tool
  // sees how it was stopped. Status 2 means that it returned instead, status 1 that the run before
  // it went wrong.
  EXPECT_EXIT(
      {
        stop_signals_start();
        std::string error;
        bool ok = run(path, "child", &error);
        if (ok || stop_signal() != SIGINT || error != "child was killed by signal 2 (Interrupt)") _exit(1);
        stop_signals_end();
        _exit(2);
      },
      ::testing::KilledBySignal(SIGINT), "");
}

// A stop signal reaches every copy run together, and none starts after one came.
TEST_P(StopSignals, ReachesEveryCopyRunTogether) {
  const std::string log = folder.root + "/copies.log";
  // The copies find out which is third by counting the log's lines, so it must not hold any from
  // before.
  std::remove(log.c_str());
  // The third copy to start stops the tool; the others sleep until they are stopped.
  std::string path = program(
      "copy", "echo $$ >> " + log + "\n[ \"$(wc -l < " + log + ")\" -eq 3 ] && kill -TERM $PPID\nexec sleep 20\n");
  // Only the beginning of the error is compared, as a count of further failures may follow. Status
  // 2 tells a stop that took 10 s or more, against sleeps of 20 s, from a wrong result (1).
  EXPECT_EXIT(
      {
        stop_signals_start();
        ChildProcess child = started();
        child.program = path;
        child.label = "copies";
        double seconds = 0;
        std::string error;
        bool ok = child_process_run_together(child, 3, &seconds, &error);
        if (ok || stop_signal() != SIGTERM || error.rfind("copies was killed by signal 15 (Terminated)", 0) != 0)
          _exit(1);
        _exit(seconds < 10 ? 0 : 2);
      },
      ::testing::ExitedWithCode(0), "");
  // Read by the parent: the death test's child worked in the same folder, so the copies' log is
  // here.
  std::vector<std::string> pids = file_lines(log);
  EXPECT_EQ(pids.size(), 3u);
  for (const std::string& line : pids) {
    pid_t pid = 0;
    ASSERT_TRUE(int_text_parse(line, &pid)) << line;
    EXPECT_FALSE(alive(pid)) << pid;
  }
}

TEST_P(StopSignals, NoCopyStartsAfterASignalCame) {
  const std::string log = folder.root + "/copies.log";
  std::remove(log.c_str());
  std::string path = program("copy", "echo $$ >> " + log + "\nexit 0\n");
  EXPECT_EXIT(
      {
        stop_signals_start();
        kill(getpid(), SIGTERM);
        ChildProcess child = started();
        child.program = path;
        child.label = "copies";
        double seconds = 0;
        std::string error;
        bool ok = child_process_run_together(child, 3, &seconds, &error);
        _exit(!ok && error == "copies was not started: a stop signal came first" ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  // The error text alone would not prove that no copy ran; a log that is missing or empty does.
  EXPECT_TRUE(file_lines(log).empty());
}

TEST_P(StopSignals, AnIgnoredSignalStaysIgnoredAndIsNotPassedOn) {
  // The 0.2 s after the kill leave time for the signal to be passed on by mistake, which would end
  // the script before its exit 0.
  std::string path = program("stops-its-parent", "kill -TERM $PPID\nsleep 0.2\nexit 0\n");
  // SIG_IGN is set before stop_signals_start, which has to find it and leave it alone. The child
  // then ends well, stop_signal() stays 0, and stop_signals_end must return for _exit to be
  // reached.
  EXPECT_EXIT(
      {
        signal(SIGTERM, SIG_IGN);
        stop_signals_start();
        std::string error;
        bool ok = run(path, "child", &error);
        stop_signals_end();
        _exit(ok && stop_signal() == 0 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// The value reaches started() through GetParam, and the name ends the test's full name, as in
// Start/ChildProcessTest.SaysHowTheChildEnded/Spawn.
INSTANTIATE_TEST_SUITE_P(Start, ChildProcessTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& start) {
                           return start.param ? "ForkExec" : "Spawn";
                         });
// A derived fixture is a suite of its own and does not inherit the values above; without this its
// cases would have no parameter to run with.
INSTANTIATE_TEST_SUITE_P(Start, ChildrenTogether, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& start) {
                           return start.param ? "ForkExec" : "Spawn";
                         });
INSTANTIATE_TEST_SUITE_P(Start, StopSignals, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& start) {
                           return start.param ? "ForkExec" : "Spawn";
                         });

}  // namespace
