// Lists that cannot be read, standard streams that fail or are missing, inherited signal
// settings, and what a child inherits.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "driver_fixture.h"
#include "handed_over.h"
#include "int_text.h"

namespace {

struct UnreadableCase {
  const char* name;
  void (*prepare)(const RunFolder& folder);  // makes the list that fails
  const char* out;
  const char* err;
};

void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }

class UnreadableListTest : public DriverTest, public testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableListTest, FailsNamingTheFileAndLeavesEarlierResultsUntouched) {
  const UnreadableCase& c = GetParam();
  ASSERT_TRUE(run_folder_write(folder, "tv2/geninput.txt", "10\n"));
  ASSERT_TRUE(run_folder_write(folder, "tv2/gencount.txt", "1\n"));
  ASSERT_TRUE(run_folder_write(folder, "tv2/rv2tm2.txt", "10 5 5\n\n"));
  c.prepare(folder);
  DriverRun run = driver_run(folder, build_tm2.program);
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, c.out);
  EXPECT_EQ(run.err, c.err);
  EXPECT_EQ(results(build_tm2), "10 5 5\n\n");
  EXPECT_TRUE(calls().empty());
}

void replace_by_folder(const RunFolder& folder, const char* list) {
  std::string path = run_folder_path(folder, std::string("tv2/") + list);
  ASSERT_EQ(unlink(path.c_str()), 0);
  ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
}

// A link to itself cannot be opened, whoever runs the test.
void replace_by_link_loop(const RunFolder& folder, const char* list) {
  std::string path = run_folder_path(folder, std::string("tv2/") + list);
  ASSERT_EQ(unlink(path.c_str()), 0);
  ASSERT_EQ(symlink(list, path.c_str()), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, UnreadableListTest,
    testing::Values(
        UnreadableCase{"IterationListIsAFolder", [](const RunFolder& f) { replace_by_folder(f, "geninput.txt"); }, "",
                       "tv2tm2: geninput.txt: cannot read: Is a directory\n"},
        UnreadableCase{"ThreadListIsAFolder", [](const RunFolder& f) { replace_by_folder(f, "gencount.txt"); }, "",
                       "tv2tm2: gencount.txt: cannot read: Is a directory\n"},
        UnreadableCase{"ThreadListCannotBeOpened", [](const RunFolder& f) { replace_by_link_loop(f, "gencount.txt"); },
                       "", "tv2tm2: gencount.txt: cannot open: Too many levels of symbolic links\n"},
        UnreadableCase{"IterationListCannotBeOpened",
                       [](const RunFolder& f) { replace_by_link_loop(f, "geninput.txt"); },
                       "cannot open the input file geninput.txt\n",
                       "tv2tm2: geninput.txt: cannot open: Too many levels of symbolic links\n"}),
    [](const testing::TestParamInfo<UnreadableCase>& param_info) { return std::string(param_info.param.name); });

// A process whose command line is text, started and past its exec; -1 on failure.
pid_t process_with_command_line(std::string text) {
  int exec_seen[2];
  if (pipe2(exec_seen, O_CLOEXEC) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    char* argv[] = {text.data(), const_cast<char*>("60"), nullptr};
    execv("/bin/sleep", argv);
    _exit(127);
  }
  close(exec_seen[1]);
  char byte;
  while (read(exec_seen[0], &byte, 1) < 0 && errno == EINTR) {
  }
  close(exec_seen[0]);  // at the end of the file: the exec has happened
  return pid;
}

TEST_F(DriverTest, AReadErrorInALaterPassKeepsTheLinesAlreadyWritten) {
  // The iteration list is the command line of a helper process: readable while the helper
  // lives, "No such process" once it is gone. The first read, 4 KB, takes the counts 10
  // and 11 and white space; the next one comes after the pass of 11, once the helper is gone.
  pid_t helper = process_with_command_line("10 11" + std::string(5000, ' ') + " 12");
  ASSERT_GT(helper, 0);
  std::string list = "/proc/" + std::to_string(helper) + "/cmdline";
  // No assertion ends the test before the helper is gone.
  EXPECT_EQ(symlink(list.c_str(), run_folder_path(folder, "tv2/geninput.txt").c_str()), 0);
  EXPECT_TRUE(run_folder_write(folder, "tv2/gencount.txt", "1\n"));
  EXPECT_TRUE(run_folder_write(folder, "seq/control", "1 11 await helper-gone\n"));
  pid_t driver = driver_start(folder, build_tm2.program);
  bool second_pass = run_folder_wait_for_line(folder, "calls.log", "../seq/dry 1 11", 20);
  kill(helper, SIGKILL);
  waitpid(helper, nullptr, 0);
  ASSERT_TRUE(run_folder_write(folder, "helper-gone", ""));
  DriverRun run = driver_wait(folder, driver);

  ASSERT_TRUE(second_pass);
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "tv2tm2: geninput.txt: cannot read: No such process\n");
  EXPECT_EQ(results_shapes(results(build_tm2)), (std::vector<std::string>{"10 # #", "", "11 # #", ""}));
  EXPECT_EQ(calls().size(), 4u);
}

struct StartCase {
  const char* name;
  DriverStart how;
  int status;
  const char* err;
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class StartConditionTest : public DriverTest, public testing::WithParamInterface<StartCase> {};

TEST_P(StartConditionTest, EveryRunIsMeasuredAndAFailedStreamIsReported) {
  const StartCase& c = GetParam();
  lists("10 20\n", "1\n");
  DriverRun run = driver_run(folder, build_tm2.program, c.how);
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.status, c.status);
  EXPECT_EQ(run.err, c.err);
  EXPECT_EQ(calls().size(), 4u);
  std::string text = results(build_tm2);
  ASSERT_EQ(results_shapes(text), (std::vector<std::string>{"10 # #", "", "20 # #", ""}));
  std::vector<long> numbers = results_numbers(text);
  for (size_t i : {1, 2, 4, 5}) EXPECT_GT(numbers[i], 0) << "rate " << i;
}

DriverStart start_with(void (*set)(DriverStart*)) {
  DriverStart how;
  set(&how);
  return how;
}

INSTANTIATE_TEST_SUITE_P(
    Streams, StartConditionTest,
    testing::Values(
        StartCase{"InheritedIgnoredSigchld", start_with([](DriverStart* h) { h->sigchld_ignored = true; }), 0, ""},
        StartCase{"StandardOutputIsFull", start_with([](DriverStart* h) { h->output = DriverStart::OUTPUT_DEV_FULL; }),
                  1, "tv2tm2: standard output: cannot write: No space left on device\n"},
        StartCase{"StandardOutputClosed", start_with([](DriverStart* h) { h->output = DriverStart::OUTPUT_CLOSED; }), 1,
                  "tv2tm2: standard output: cannot write: Bad file descriptor\n"},
        // The lists would take descriptors 0 and 1, and the console would be written into
        // the results file.
        StartCase{"StandardInputAndOutputClosed", start_with([](DriverStart* h) {
                    h->output = DriverStart::OUTPUT_CLOSED;
                    h->stdin_closed = true;
                  }),
                  1, "tv2tm2: standard output: cannot write: Bad file descriptor\n"}),
    [](const testing::TestParamInfo<StartCase>& param_info) { return std::string(param_info.param.name); });

TEST_F(DriverTest, ChildrenInheritNoDescriptorOfTheDriversFiles) {
  lists("10 20\n", "1 2\n");
  control("seq", "* * fds\n");
  control("vorna2tm2", "* * fds\n");
  std::vector<std::string> allowed = handed_over();
  DriverRun run = driver_run(folder, build_tm2.program);
  ASSERT_TRUE(run.exited);
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> lines = run_folder_lines(folder, "fds.log");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "end"), 6) << "every run lists its descriptors";
  // Lists and results file live in tv2/; nothing there may be open in a child.
  std::string driver_files = run_folder_path(folder, "tv2/");
  for (const std::string& line : lines)
    EXPECT_EQ(line.find(driver_files), std::string::npos) << "open in a child: " << line;
  // Nor anything else of the driver's own, such as a pipe of its own making.
  const std::string own = "/control";  // the fake's own control file, which it reads while it acts
  for (const std::string& line : lines) {
    if (line == "end" || (line.size() > own.size() && line.compare(line.size() - own.size(), own.size(), own) == 0))
      continue;
    std::string fd = line.substr(0, line.find(' '));
    EXPECT_NE(std::find(allowed.begin(), allowed.end(), fd), allowed.end()) << "open in a child: " << line;
  }
}

}  // namespace
