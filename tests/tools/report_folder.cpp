#include "report_folder.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#ifndef TV2REPORT_PROGRAM
#error "TV2REPORT_PROGRAM must give tv2report's path"
#endif

extern char** environ;

ReportFolder report_folder_make() {
  const char* base = getenv("TMPDIR");
  std::string pattern =
      std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/tv2-report-test-XXXXXX";
  ReportFolder folder;
  if (mkdtemp(pattern.data()) == nullptr) return folder;
  folder.root = pattern;
  std::error_code error;
  // Output of the tool goes beside the run folder so the folder holds only what the tool made.
  std::filesystem::create_directory(folder.root + "/run", error);
  std::filesystem::create_directory(folder.root + "/no-programs", error);
  if (error) folder.root.clear();
  return folder;
}

void report_folder_remove(const ReportFolder& folder) {
  if (folder.root.empty()) return;
  std::error_code error;
  std::filesystem::remove_all(folder.root, error);
}

std::string report_folder_path(const ReportFolder& folder, const std::string& name) {
  return folder.root + "/run/" + name;
}

bool report_folder_write(const ReportFolder& folder, const std::string& name, const std::string& text) {
  std::ofstream file(report_folder_path(folder, name), std::ios::trunc);
  file << text;
  file.close();
  return static_cast<bool>(file);
}

long report_folder_size(const ReportFolder& folder, const std::string& name) {
  struct stat info;
  if (stat(report_folder_path(folder, name).c_str(), &info) != 0) return -1;
  return static_cast<long>(info.st_size);
}

std::string file_text(const std::string& path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string empty_path(const ReportFolder& folder) { return folder.root + "/no-programs"; }

ToolRun report_tool_run(const ReportFolder& folder, const std::vector<std::string>& args,
                        const std::string& path_env) {
  return tool_run(folder, TV2REPORT_PROGRAM, args, path_env);
}

bool script_write(const std::string& path, const std::string& body) {
  std::ofstream file(path, std::ios::trunc);
  file << "#!/bin/sh\n" << body;
  file.close();
  return file && chmod(path.c_str(), 0755) == 0;
}

namespace {

pid_t tool_start(const ReportFolder& folder, const std::string& program, const std::vector<std::string>& args,
                 const std::string& out_path, const std::string& err_path, const std::string& path_env,
                 std::string* error) {
  std::vector<std::string> env_text;
  for (char** entry = environ; *entry; ++entry)
    if (std::strncmp(*entry, "PATH=", 5) != 0) env_text.push_back(*entry);
  const char* own_path = getenv("PATH");
  env_text.push_back("PATH=" + (path_env.empty() ? std::string(own_path ? own_path : "") : path_env));
  std::vector<char*> envp;
  for (std::string& entry : env_text) envp.push_back(entry.data());
  envp.push_back(nullptr);

  std::vector<std::string> arg_text = {program};
  arg_text.insert(arg_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : arg_text) argv.push_back(arg.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::string dir = folder.root + "/run";
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  pid_t pid = 0;
  int spawn_error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawn_error != 0) {
    *error = "cannot start " + program + ": " + std::strerror(spawn_error);
    return -1;
  }
  return pid;
}

void tool_finish(pid_t pid, const std::string& out_path, const std::string& err_path, bool keep_out, ToolRun* run) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) run->status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run->signal = WTERMSIG(status);
  if (keep_out) run->out = file_text(out_path);
  run->err = file_text(err_path);
}

}  // namespace

ToolRun tool_run(const ReportFolder& folder, const std::string& program, const std::vector<std::string>& args,
                 const std::string& path_env) {
  ToolRun run;
  std::string out_path = folder.root + "/tool.out", err_path = folder.root + "/tool.err";
  pid_t pid = tool_start(folder, program, args, out_path, err_path, path_env, &run.err);
  if (pid > 0) tool_finish(pid, out_path, err_path, true, &run);
  return run;
}

ToolRun tool_run_to(const ReportFolder& folder, const std::string& program, const std::vector<std::string>& args,
                    const std::string& out_path, const std::string& path_env) {
  ToolRun run;
  std::string err_path = folder.root + "/tool.err";
  pid_t pid = tool_start(folder, program, args, out_path, err_path, path_env, &run.err);
  if (pid > 0) tool_finish(pid, out_path, err_path, false, &run);
  return run;
}

ToolRun tool_run_stopped(const ReportFolder& folder, const std::string& program, const std::vector<std::string>& args,
                         const std::string& ready, int signal_number, const std::function<void(pid_t)>& meanwhile,
                         const std::string& path_env) {
  ToolRun run;
  // Files of their own, so that meanwhile can run a tool too.
  std::string out_path = folder.root + "/stopped.out", err_path = folder.root + "/stopped.err";
  pid_t pid = tool_start(folder, program, args, out_path, err_path, path_env, &run.err);
  if (pid <= 0) return run;
  struct stat info;
  for (int step = 0; step < 2000 && stat(ready.c_str(), &info) != 0; ++step) {
    timespec pause = {0, 10'000'000};
    nanosleep(&pause, nullptr);
  }
  meanwhile(pid);
  kill(pid, signal_number);
  tool_finish(pid, out_path, err_path, true, &run);
  return run;
}

std::vector<std::string> text_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}
