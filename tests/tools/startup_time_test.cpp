// The start-up timer against fake benchmark programs that log their runs and the
// descriptors that reached them, and tv2startup around it.
#include "startup_time.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "handed_over.h"
#include "int_text.h"
#include "report_folder.h"

#ifndef TV2STARTUP_PROGRAM
#error "TV2STARTUP_PROGRAM must give tv2startup's path"
#endif
#ifndef FD_LIST_PROGRAM
#error "FD_LIST_PROGRAM must give fd_list's path"
#endif

namespace {

struct FakePrograms {
  ReportFolder folder;
  std::string old_cwd;
};

// root/run is the run folder; root/seq, root/vorna2tm1, root/vorna2tm2 hold the fakes. Each
// checks its arguments, logs its run and the descriptors it got, then runs body.
void fake_write(const std::string& root, const std::string& program, const std::string& body) {
  // An existing folder is no error here, so a test can call this again to swap one fake's body.
  std::filesystem::create_directories(root + "/" + program);
  // The run is logged before the body, so a fake that fails or hangs still leaves its line. Exit
  // codes 9 and 8 mark wrong arguments and a failed descriptor listing. A failed ASSERT only
  // leaves this function; the caller goes on.
  ASSERT_TRUE(script_write(root + "/" + program + "/dry", "[ \"$*\" = \"1 0\" ] || exit 9\necho " + program + " >> " +
                                                              root + "/log\n" + FD_LIST_PROGRAM + " " + root +
                                                              "/fds.log || exit 8\n" + body + "\n"));
}

const char* const programs[] = {"seq", "vorna2tm1", "vorna2tm2"};

// Calls the timer inside the test process, from root/run, because the programs are found by
// relative paths such as ../seq/dry. The three fakes start out succeeding at once, and a test
// rewrites those that must behave otherwise.
class StartupTime : public ::testing::Test {
 protected:
  void SetUp() override {
    fakes_.folder = report_folder_make();
    ASSERT_FALSE(fakes_.folder.root.empty());
    for (const char* program : programs) fake_write(fakes_.folder.root, program, "exit 0");
    fakes_.old_cwd = std::filesystem::current_path();
    std::filesystem::current_path(fakes_.folder.root + "/run");
  }
  void TearDown() override {
    // The working directory belongs to the whole process, so it is put back before the folder it
    // points into is deleted.
    std::filesystem::current_path(fakes_.old_cwd);
    report_folder_remove(fakes_.folder);
  }
  // Every run listed its descriptors, and none but what the test itself hands over.
  void expect_no_descriptor_of_the_timer(size_t runs) {
    std::vector<std::string> allowed = handed_over();
    std::vector<std::string> lines = text_lines(file_text(fakes_.folder.root + "/fds.log"));
    // The listing closes each run with an "end" line; without this count an empty log would pass
    // the check below.
    EXPECT_EQ(static_cast<size_t>(std::count(lines.begin(), lines.end(), "end")), runs);
    for (const std::string& line : lines) {
      if (line == "end") continue;
      std::string fd = line.substr(0, line.find(' '));
      EXPECT_NE(std::find(allowed.begin(), allowed.end(), fd), allowed.end()) << "open in a fake: " << line;
    }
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
  // A sleep of 0.05 s does not end early, so 50 ms is a firm lower bound, while seq is only
  // compared with tm2 and not held to a fixed limit.
  EXPECT_GE(figures.tm2_ms, 50);
  EXPECT_LT(figures.seq_ms, figures.tm2_ms);
  expect_no_descriptor_of_the_timer(9);
}

TEST_F(StartupTime, EveryRoundRunsEachProgramOnceAndEachFollowsEveryOther) {
  StartupFigures figures;
  std::string error;
  ASSERT_TRUE(startup_measure(12, &figures, &error)) << error;
  std::vector<std::string> runs = text_lines(file_text(fakes_.folder.root + "/log"));
  ASSERT_EQ(runs.size(), 36u);
  for (size_t round = 0; round < 12; ++round) {
    std::vector<std::string> ran(runs.begin() + static_cast<long>(3 * round),
                                 runs.begin() + static_cast<long>(3 * round + 3));
    std::sort(ran.begin(), ran.end());
    EXPECT_EQ(ran, (std::vector<std::string>{"seq", "vorna2tm1", "vorna2tm2"})) << "round " << round;
  }
  // A program's start-up depends on the one before it, so none may always come after the same one.
  std::set<std::pair<std::string, std::string>> followed;
  // Neighbours are taken over the whole log, so the last program of one round and the first of the
  // next also count. The 35 neighbours must cover all 6 ordered pairs of different programs.
  for (size_t k = 1; k < runs.size(); ++k) followed.insert({runs[k - 1], runs[k]});
  for (const char* before : programs) {
    for (const char* after : programs) {
      if (std::string(before) != after) {
        EXPECT_EQ(followed.count({before, after}), 1u) << after << " never ran right after " << before;
      }
    }
  }
}

TEST_F(StartupTime, EachMedianIsItsOwnProgramsOnly) {
  // The slow fake in each program in turn: only that program's median is slow.
  for (int slow = 0; slow < 3; ++slow) {
    SCOPED_TRACE(programs[slow]);
    // All three are rewritten each time, so the fake that was slow last time is quick again. With
    // three rounds the median is the middle time, so one chance delay does not make a quick
    // program look slow.
    for (int p = 0; p < 3; ++p) fake_write(fakes_.folder.root, programs[p], p == slow ? "sleep 0.3; exit 0" : "exit 0");
    // The descriptor log grows with each run, so without a fresh start the count of 9 below would
    // meet 18 on the second pass.
    std::remove((fakes_.folder.root + "/fds.log").c_str());
    StartupFigures figures;
    std::string error;
    ASSERT_TRUE(startup_measure(3, &figures, &error)) << error;
    const double medians[] = {figures.seq_ms, figures.tm1_ms, figures.tm2_ms};
    for (int p = 0; p < 3; ++p) {
      if (p == slow)
        EXPECT_GE(medians[p], 300) << programs[p];
      else
        EXPECT_LT(medians[p], 300) << programs[p];
    }
    expect_no_descriptor_of_the_timer(9);
  }
}

TEST_F(StartupTime, TimesFreshCopiesAndLeavesNoneBehind) {
  for (const char* program : programs)
    fake_write(fakes_.folder.root, program, "echo \"$0\" >> " + fakes_.folder.root + "/paths");
  StartupFigures figures;
  std::string error;
  ASSERT_TRUE(startup_measure(2, &figures, &error)) << error;
  std::vector<std::string> paths = text_lines(file_text(fakes_.folder.root + "/paths"));
  ASSERT_EQ(paths.size(), 6u);
  for (const std::string& path : paths) {
    EXPECT_EQ(path.find("../"), std::string::npos) << path << " is a program itself, not a copy";
    EXPECT_EQ(std::filesystem::path(path).filename(), "dry") << path;
    EXPECT_FALSE(std::filesystem::exists(path)) << path << " was left behind";
  }
  std::set<std::string> distinct(paths.begin(), paths.end());
  EXPECT_EQ(distinct.size(), 3u) << "one copy of each program, run in every round";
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

TEST_F(StartupTime, AHungProgramIsStoppedAtTheLimitAndNamed) {
  // exec puts sleep in the shell's place, so stopping the process stops the sleep too and leaves
  // no child running for 20 s.
  fake_write(fakes_.folder.root, "vorna2tm1", "exec sleep 20");
  StartupFigures figures;
  std::string error;
  EXPECT_FALSE(startup_measure(2, &figures, &error, 0.3));
  EXPECT_EQ(error, "../vorna2tm1/dry 1 0 took longer than the limit of 0.3 s and was stopped");
  // Nothing ran after the stopped one, which ran in the first round.
  std::vector<std::string> runs = text_lines(file_text(fakes_.folder.root + "/log"));
  ASSERT_FALSE(runs.empty());
  // The order within a round is left open: the hung fake may come first, second or third, so 1 to
  // 3 lines are right as long as its own is last.
  EXPECT_LE(runs.size(), 3u);
  EXPECT_EQ(runs.back(), "vorna2tm1");
}

// Runs tv2startup as a program of its own, so that its exit status, messages and files can be
// checked.
class StartupTool : public RunFolderTest {
 protected:
  void SetUp() override {
    RunFolderTest::SetUp();
    if (HasFatalFailure()) return;
    for (const char* program : programs) fake_write(folder.root, program, "exit 0");
  }
  ToolRun startup(const std::vector<std::string>& args) { return tool_run(folder, TV2STARTUP_PROGRAM, args); }
};

TEST_F(StartupTool, HelpAndOptionsEnd) {
  ToolRun help = startup({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("usage: tv2startup ROUNDS [FILE]\n", 0), 0u) << help.out;
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(file_text(folder.root + "/log"), "");

  ToolRun odd = startup({"--", "2", "--odd-name"});
  ASSERT_EQ(odd.status, 0) << odd.err;
  EXPECT_GT(report_folder_size(folder, "--odd-name"), 0);

  // The same name without "--" before it is taken as an option and refused; the last, empty list
  // lacks ROUNDS.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{{"2", "--odd-name"}, {"--x"}, {}}) {
    ToolRun bad = startup(args);
    EXPECT_EQ(bad.status, 2);
    EXPECT_TRUE(has(bad.err, "usage: tv2startup ROUNDS [FILE]\n")) << bad.err;
  }
}

TEST_F(StartupTool, AFileThatIsNotARegularFileIsNotReplaced) {
  std::string fifo = report_folder_path(folder, "figures");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  ToolRun run = startup({"2", "figures"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "tv2startup: cannot replace figures: it is a named pipe, not a regular file\n");
  struct stat info;
  // lstat looks at the name itself without opening it; opening a pipe could block with nobody at
  // the other end.
  ASSERT_EQ(lstat(fifo.c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST_F(StartupTool, AStopSignalStopsTheProgramAndWritesNothing) {
  // The number goes to hung.tmp first and is then renamed, so hung.pid never appears half written.
  // exec keeps the process number, so the one in the file is that of the sleep.
  fake_write(folder.root, "vorna2tm2",
             "echo $$ > " + folder.root + "/hung.tmp && mv " + folder.root + "/hung.tmp " + folder.root +
                 "/hung.pid\nexec sleep 20");
  ToolRun run =
      tool_run_stopped(folder, TV2STARTUP_PROGRAM, {"3", "figures"}, folder.root + "/hung.pid", SIGTERM, [](pid_t) {});
  EXPECT_EQ(run.signal, SIGTERM) << run.err;
  EXPECT_EQ(run.err,
            "tv2startup: ../vorna2tm2/dry 1 0 was killed by signal 15 (Terminated)\n"
            "tv2startup: stopped by signal 15 (Terminated); nothing is written\n");
  pid_t hung = file_pid(folder.root + "/hung.pid");
  // Checked first because kill with 0 or a negative number addresses groups of processes rather
  // than one. Signal 0 sends nothing and only asks whether the process exists; a dead child that
  // nobody has waited for still counts as existing.
  ASSERT_GT(hung, 0);
  EXPECT_NE(kill(hung, 0), 0) << "the program outlived tv2startup";
  EXPECT_EQ(report_folder_size(folder, "figures"), -1);
}

}  // namespace
