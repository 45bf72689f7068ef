// Lists that cannot be read, standard streams that fail or are missing, inherited signal
// settings, and what a child inherits.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "driver_fixture.h"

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
        UnreadableCase{"IterationListIsAFolder",
                       [](const RunFolder& f) { replace_by_folder(f, "geninput.txt"); }, "",
                       "tv2tm2: geninput.txt: cannot read: Is a directory\n"},
        UnreadableCase{"ThreadListIsAFolder",
                       [](const RunFolder& f) { replace_by_folder(f, "gencount.txt"); }, "",
                       "tv2tm2: gencount.txt: cannot read: Is a directory\n"},
        UnreadableCase{"ThreadListCannotBeOpened",
                       [](const RunFolder& f) { replace_by_link_loop(f, "gencount.txt"); }, "",
                       "tv2tm2: gencount.txt: cannot open: Too many levels of symbolic links\n"},
        UnreadableCase{"IterationListCannotBeOpened",
                       [](const RunFolder& f) { replace_by_link_loop(f, "geninput.txt"); },
                       "cannot open the input file geninput.txt\n",
                       "tv2tm2: geninput.txt: cannot open: Too many levels of symbolic links\n"}),
    [](const testing::TestParamInfo<UnreadableCase>& info) { return std::string(info.param.name); });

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
        StartCase{"InheritedIgnoredSigchld",
                  start_with([](DriverStart* h) { h->sigchld_ignored = true; }), 0, ""},
        StartCase{"StandardOutputIsFull",
                  start_with([](DriverStart* h) { h->output = DriverStart::OUTPUT_DEV_FULL; }), 1,
                  "tv2tm2: standard output: cannot write: No space left on device\n"},
        StartCase{"StandardOutputClosed",
                  start_with([](DriverStart* h) { h->output = DriverStart::OUTPUT_CLOSED; }), 1,
                  "tv2tm2: standard output: cannot write: Bad file descriptor\n"},
        // The lists would take descriptors 0 and 1, and the console would be written into
        // the results file.
        StartCase{"StandardInputAndOutputClosed", start_with([](DriverStart* h) {
                    h->output = DriverStart::OUTPUT_CLOSED;
                    h->stdin_closed = true;
                  }),
                  1, "tv2tm2: standard output: cannot write: Bad file descriptor\n"}),
    [](const testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

TEST_F(DriverTest, ChildrenInheritNoDescriptorOfTheDriversFiles) {
  lists("10 20\n", "1 2\n");
  control("seq", "* * fds\n");
  control("vorna2tm2", "* * fds\n");
  DriverRun run = driver_run(folder, build_tm2.program);
  ASSERT_TRUE(run.exited);
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> lines = run_folder_lines(folder, "fds.log");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "end"), 6) << "every run lists its descriptors";
  // Lists and results file live in tv2/; nothing there may be open in a child.
  std::string driver_files = run_folder_path(folder, "tv2/");
  for (const std::string& line : lines)
    EXPECT_EQ(line.find(driver_files), std::string::npos) << "open in a child: " << line;
}

}  // namespace
