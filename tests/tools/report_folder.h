// A throw-away run folder and a way to run tv2report on it, over the test-support library
// (which also gives script_write and text_lines to the tests that include this).
#pragma once

#include <gtest/gtest.h>

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "text_file.h"

struct ReportFolder {
  std::string root;  // empty when it could not be made
};

// A new folder with a unique name under $TMPDIR (or /tmp).
ReportFolder report_folder_make();
void report_folder_remove(const ReportFolder& folder);

std::string report_folder_path(const ReportFolder& folder, const std::string& name);
bool report_folder_write(const ReportFolder& folder, const std::string& name, const std::string& text);
// Bytes of the file, -1 when it is missing.
long report_folder_size(const ReportFolder& folder, const std::string& name);
// The bytes of the file, empty when it is missing.
std::string file_text(const std::string& path);
// The pid a fake wrote to the file as one decimal line ("echo $$ > FILE"); 0 when the file
// is missing or holds anything else, which no live process has.
pid_t file_pid(const std::string& path);

struct ToolRun {
  int status = -1;  // exit status; -1 when it did not exit normally
  int signal = 0;   // the signal that ended it, when one did
  std::string out;
  std::string err;
};

// Runs program with args in the folder as its current directory, with PATH set to
// path_env (the test's own PATH when empty), its output kept in files beside the folder.
ToolRun tool_run(const ReportFolder& folder, const std::string& program, const std::vector<std::string>& args,
                 const std::string& path_env = "");

// The same with standard output sent to out_path instead (say /dev/full); run.out is then "".
ToolRun tool_run_to(const ReportFolder& folder, const std::string& program, const std::vector<std::string>& args,
                    const std::string& out_path, const std::string& path_env = "");

// Starts program as tool_run does and waits until the file at ready exists (20 s at most),
// then calls meanwhile(pid) (which may run a tool itself) and sends the program signal_number, and waits for its end.
ToolRun tool_run_stopped(const ReportFolder& folder, const std::string& program, const std::vector<std::string>& args,
                         const std::string& ready, int signal_number, const std::function<void(pid_t)>& meanwhile,
                         const std::string& path_env = "");

// The same for tv2report.
ToolRun report_tool_run(const ReportFolder& folder, const std::vector<std::string>& args,
                        const std::string& path_env = "");

// A folder holding no programs, as PATH for runs that must not find gnuplot.
std::string empty_path(const ReportFolder& folder);

// A test with a run folder of its own, removed after it. A SetUp of a derived test calls
// this one first and stops when it failed (HasFatalFailure).
class RunFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = report_folder_make();
    ASSERT_FALSE(folder.root.empty());
  }
  void TearDown() override { report_folder_remove(folder); }

  static bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

  ReportFolder folder;
};
