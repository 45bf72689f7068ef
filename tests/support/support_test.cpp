// The test-support library on its own: what every other test folder relies on.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "process_run.h"
#include "temp_folder.h"
#include "text_file.h"

namespace {

TEST(ProcessRun, KeepsBothStreamsAndTheExitStatus) {
  // The last printf writes no newline, so the comparison shows that an unfinished line comes back
  // as written, with nothing added.
  const ProcessRun run = process_run("/bin/sh", {"-c", "echo out; echo err >&2; printf 'no end'; exit 3"});
  EXPECT_TRUE(run.started);
  EXPECT_TRUE(run.exited);
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.out, "out\nno end");
  EXPECT_EQ(run.err, "err\n");
}

TEST(ProcessRun, GivesTheFolderTheInputAndTheEnvironmentAskedFor) {
  const std::string folder = temp_folder_make("tv2-support-test");
  ASSERT_FALSE(folder.empty());
  // Set in the test's own environment so that the child would inherit "old" unless process_run
  // replaces it.
  ASSERT_EQ(setenv("TV2_SUPPORT_OLD", "old", 1), 0);
  ProcessStart how;
  how.folder = folder;
  how.stdin_text = std::string("line 1\nline 2\n");
  how.env = {"TV2_SUPPORT_OLD=new", "TV2_SUPPORT_ADDED=added"};
  const ProcessRun run = process_run("/bin/sh", {"-c", "cat; pwd -P; env | grep '^TV2_SUPPORT_' | sort"}, how);
  // Undone before the checks, so that the variable does not reach later tests in this process.
  unsetenv("TV2_SUPPORT_OLD");
  EXPECT_EQ(run.status, 0) << run.err;
  // pwd -P prints the path with symbolic links resolved, hence canonical for a temporary folder
  // reached through a link. The sort puts ADDED before OLD whatever order the environment had.
  EXPECT_EQ(run.out, "line 1\nline 2\n" + std::filesystem::canonical(folder).string() +
                         "\nTV2_SUPPORT_ADDED=added\nTV2_SUPPORT_OLD=new\n");
  temp_folder_remove(folder);
}

TEST(ProcessRun, StandardInputIsEmptyByDefault) {
  const ProcessRun run = process_run("/bin/sh", {"-c", "cat; echo end"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "end\n");
}

TEST(ProcessRun, TellsASignalFromAnExit) {
  // The shell signals itself, so "after" is not printed, while what it wrote before the signal is
  // still collected.
  const ProcessRun run = process_run("/bin/sh", {"-c", "echo before; kill -TERM $$; echo after"});
  EXPECT_TRUE(run.started);
  EXPECT_FALSE(run.exited);
  EXPECT_EQ(run.term_signal, SIGTERM);
  EXPECT_EQ(run.out, "before\n");
}

TEST(ProcessRun, AProgramThatCannotStartIsNamed) {
  const ProcessRun run = process_run("/nonexistent/program", {});
  EXPECT_FALSE(run.started);
  EXPECT_FALSE(run.exited);
  // The system's error text does not hold the path; process_run puts it into the message.
  EXPECT_NE(run.err.find("/nonexistent/program"), std::string::npos) << run.err;
}

TEST(TempFolder, MadeEmptyAndUniqueRemovedWithEverythingInIt) {
  const std::string first = temp_folder_make("tv2-support-test");
  const std::string second = temp_folder_make("tv2-support-test");
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_NE(first, second);
  EXPECT_TRUE(std::filesystem::is_directory(first));
  EXPECT_TRUE(std::filesystem::is_empty(first));
  std::filesystem::create_directory(first + "/sub");
  // A file inside a subfolder makes the removal recursive; removing only an empty folder would
  // fail here.
  ASSERT_TRUE(file_write(first + "/sub/file", "x"));
  temp_folder_remove(first);
  temp_folder_remove(second);
  EXPECT_FALSE(std::filesystem::exists(first));
  EXPECT_FALSE(std::filesystem::exists(second));
}

// Gives each test a fresh folder. If it cannot be made, the fatal failure in SetUp keeps the test
// body from running, and TearDown passes an empty path, which is ignored.
class TextFile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = temp_folder_make("tv2-support-test");
    ASSERT_FALSE(folder.empty());
  }
  void TearDown() override { temp_folder_remove(folder); }
  std::string folder;
};

TEST_F(TextFile, WrittenBytesReadBackWhole) {
  // The explicit length of 9 keeps the zero byte and what follows; without it the string would end
  // after "a".
  const std::string bytes("a\0b\r\nlast", 9);
  ASSERT_TRUE(file_write(folder + "/f", "a much longer text that the next write must truncate"));
  ASSERT_TRUE(file_write(folder + "/f", bytes));
  EXPECT_EQ(file_read(folder + "/f"), bytes);
  // Only the newline splits lines: the first keeps its zero byte and carriage return, 4 bytes in
  // all, and the unterminated "last" still counts.
  EXPECT_EQ(file_lines(folder + "/f"), (std::vector<std::string>{std::string("a\0b\r", 4), "last"}));
}

TEST_F(TextFile, MissingFileAndUnwritablePath) {
  EXPECT_EQ(file_read(folder + "/missing"), std::nullopt);
  EXPECT_TRUE(file_lines(folder + "/missing").empty());
  // The parent folders do not exist, and file_write is expected to fail rather than create them.
  EXPECT_FALSE(file_write(folder + "/no/such/folder/f", "x"));
}

TEST_F(TextFile, ScriptRunsAsAProgram) {
  // The text names no interpreter, and process_run starts the path directly, so script_write has
  // to leave a file that can be executed as it is.
  ASSERT_TRUE(script_write(folder + "/script", "echo \"ran with $1\"\nexit 4\n"));
  const ProcessRun run = process_run(folder + "/script", {"arg"});
  EXPECT_EQ(run.status, 4);
  EXPECT_EQ(run.out, "ran with arg\n");
}

}  // namespace
