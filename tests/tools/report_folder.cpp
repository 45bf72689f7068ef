/*
 * Gives each test a temporary root with two sibling folders, runs programs inside one of them and
 * hands back how they ended and what they printed. Every run goes through tool_run_with, which
 * sets the current directory and PATH; the public functions differ only in the ProcessStart they
 * pass to it. An empty root is the one sign that making the folder failed, so a caller checks it
 * before building paths from it.
 */
#include "report_folder.h"

#include <signal.h>
#include <sys/stat.h>
#include <time.h>

#include <filesystem>
#include <system_error>

#include "int_text.h"
#include "process_run.h"
#include "temp_folder.h"

#ifndef TV2REPORT_PROGRAM
#error "TV2REPORT_PROGRAM must give tv2report's path"
#endif

ReportFolder report_folder_make() {
  ReportFolder folder{temp_folder_make("tv2-report-test")};
  // With an empty root the paths below would be /run and /no-programs, at the top of the file
  // system.
  if (folder.root.empty()) return folder;
  std::error_code error;
  // The run folder is root/run, so that it holds only what the tool made.
  std::filesystem::create_directory(folder.root + "/run", error);
  if (!error) std::filesystem::create_directory(folder.root + "/no-programs", error);
  // Either both folders exist or the whole root goes again, so a caller never meets a half-made
  // one.
  if (error) {
    temp_folder_remove(folder.root);
    folder.root.clear();
  }
  return folder;
}

void report_folder_remove(const ReportFolder& folder) { temp_folder_remove(folder.root); }

// The name is appended as it stands: it may hold subfolders, and "" gives the run folder itself.
std::string report_folder_path(const ReportFolder& folder, const std::string& name) {
  return folder.root + "/run/" + name;
}

bool report_folder_write(const ReportFolder& folder, const std::string& name, const std::string& text) {
  return file_write(report_folder_path(folder, name), text);
}

long report_folder_size(const ReportFolder& folder, const std::string& name) {
  // stat, not file_size: a folder has a size too, so "missing" means missing.
  struct stat info;
  if (stat(report_folder_path(folder, name).c_str(), &info) != 0) return -1;
  return static_cast<long>(info.st_size);
}

std::string file_text(const std::string& path) { return file_read(path).value_or(""); }

pid_t file_pid(const std::string& path) {
  std::string text = file_text(path);
  // Takes off the one newline that echo adds, so "123\n" is parsed as "123".
  if (!text.empty() && text.back() == '\n') text.pop_back();
  pid_t pid = 0;
  return int_text_parse(text, &pid) ? pid : 0;
}

std::string empty_path(const ReportFolder& folder) { return folder.root + "/no-programs"; }

ToolRun report_tool_run(const ReportFolder& folder, const std::vector<std::string>& args, const std::string& path_env) {
  return tool_run(folder, TV2REPORT_PROGRAM, args, path_env);
}

namespace {

ToolRun tool_run_with(const ReportFolder& folder, const std::string& program, const std::vector<std::string>& args,
                      const std::string& path_env, ProcessStart how) {
  // how is a copy, so setting the folder and PATH here leaves the caller's output path and
  // callback in force.
  how.folder = folder.root + "/run";
  if (!path_env.empty()) how.env = {"PATH=" + path_env};
  const ProcessRun run = process_run(program, args, how);
  // A program ended by a signal gets status -1, so it cannot pass for one that exited with 0.
  return ToolRun{run.exited ? run.status : -1, run.term_signal, run.out, run.err};
}

}  // namespace

ToolRun tool_run(const ReportFolder& folder, const std::string& program, const std::vector<std::string>& args,
                 const std::string& path_env) {
  return tool_run_with(folder, program, args, path_env, {});
}

ToolRun tool_run_to(const ReportFolder& folder, const std::string& program, const std::vector<std::string>& args,
                    const std::string& out_path, const std::string& path_env) {
  ProcessStart how;
  how.stdout_path = out_path;
  return tool_run_with(folder, program, args, path_env, how);
}

ToolRun tool_run_stopped(const ReportFolder& folder, const std::string& program, const std::vector<std::string>& args,
                         const std::string& ready, int signal_number, const std::function<void(pid_t)>& meanwhile,
                         const std::string& path_env) {
  ProcessStart how;
  how.while_running = [&](pid_t pid) {
    struct stat info;
    // 2000 pauses of 10 ms make the 20 s. When the file never appears the loop just ends, and the
    // signal is still sent.
    for (int step = 0; step < 2000 && stat(ready.c_str(), &info) != 0; ++step) {
      timespec pause = {0, 10'000'000};
      nanosleep(&pause, nullptr);
    }
    meanwhile(pid);
    kill(pid, signal_number);
  };
  return tool_run_with(folder, program, args, path_env, how);
}
