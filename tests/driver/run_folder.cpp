/*
 * Sets up a temporary folder tree with the fake child in place of the benchmark programs, and runs
 * a driver inside it. A run goes from driver_start, which forks and sets up descriptors and
 * signals before exec, to driver_wait, which collects the end status and then reads the captured
 * output. Tests that act on a running driver call the two separately, with
 * run_folder_wait_for_line between them to see how far it has come.
 */
#include "run_folder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "process_run.h"
#include "temp_folder.h"
#include "text_file.h"

#ifndef TV2_FAKE_CHILD
#error "TV2_FAKE_CHILD must give the fake child's path"
#endif

RunFolder run_folder_make() {
  RunFolder folder{temp_folder_make("tv2-driver-test")};
  if (folder.root.empty()) return folder;
  std::error_code error;
  for (const char* sub : {"tv2", "seq", "vorna2tm2", "vorna2tm1"}) {
    // A successful call clears the error code, so later steps are skipped once one has failed;
    // otherwise the failure would be lost.
    if (!error) std::filesystem::create_directory(folder.root + "/" + sub, error);
  }
  for (const char* program : {"seq/dry", "vorna2tm2/dry", "vorna2tm1/dry"}) {
    if (!error) std::filesystem::create_symlink(TV2_FAKE_CHILD, folder.root + "/" + program, error);
  }
  if (error) {
    // A half-built tree is removed, and the caller sees the same empty root as when no folder
    // could be made.
    temp_folder_remove(folder.root);
    return RunFolder{};
  }
  return folder;
}

void run_folder_remove(const RunFolder& folder) { temp_folder_remove(folder.root); }

std::string run_folder_path(const RunFolder& folder, const std::string& relative) {
  return folder.root + "/" + relative;
}

bool run_folder_write(const RunFolder& folder, const std::string& relative, const std::string& text) {
  return file_write(run_folder_path(folder, relative), text);
}

std::optional<std::string> run_folder_read(const RunFolder& folder, const std::string& relative) {
  return file_read(run_folder_path(folder, relative));
}

std::vector<std::string> run_folder_lines(const RunFolder& folder, const std::string& relative) {
  return file_lines(run_folder_path(folder, relative));
}

pid_t driver_start(const RunFolder& folder, const std::string& program, const DriverStart& how) {
  // The paths are built before the fork because allocating strings is not async-signal-safe in the
  // child.
  std::string cwd = run_folder_path(folder, "tv2");
  std::string out = run_folder_path(folder, "driver.out");
  std::string err = run_folder_path(folder, "driver.err");
  pid_t pid = fork();
  // Returns in the parent, and also when fork fails, with -1.
  if (pid != 0) return pid;
  // The child: only async-signal-safe calls from here to exec. Everything opened here is
  // close-on-exec, so the driver starts with nothing but its standard descriptors.
  if (how.umask_value >= 0) umask(static_cast<mode_t>(how.umask_value));
  const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
  int out_fd = how.output == DriverStart::OUTPUT_DEV_FULL ? open("/dev/full", O_WRONLY | O_CLOEXEC)
               : how.output == DriverStart::OUTPUT_FD     ? how.stdout_fd
                                                          : open(out.c_str(), flags, 0644);
  // With one file, both streams share one open file and its offset, so their output interleaves
  // instead of overwriting.
  int err_fd = how.output == DriverStart::OUTPUT_ONE_FILE ? out_fd : open(err.c_str(), flags, 0644);
  int null_fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (out_fd < 0 || err_fd < 0 || null_fd < 0 || chdir(cwd.c_str()) != 0) _exit(126);
  // dup2 leaves close-on-exec off on the copy, so descriptors 0 to 2 survive the exec while the
  // ones opened above do not.
  dup2(null_fd, STDIN_FILENO);
  dup2(out_fd, STDOUT_FILENO);
  dup2(err_fd, STDERR_FILENO);
  if (how.output == DriverStart::OUTPUT_CLOSED) close(STDOUT_FILENO);
  if (how.stdin_closed) close(STDIN_FILENO);
  // Whatever the test itself was started with.
  signal(SIGINT, how.sigint_ignored ? SIG_IGN : SIG_DFL);
  signal(SIGTERM, SIG_DFL);
  signal(SIGCHLD, how.sigchld_ignored ? SIG_IGN : SIG_DFL);
  // The signal mask is inherited through exec; a signal blocked in the test would otherwise stay
  // blocked in the driver.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  execv(program.c_str(), argv);
  _exit(126);
}

DriverRun driver_wait(const RunFolder& folder, pid_t pid) {
  ProcessRun ended;
  process_wait(pid, &ended);
  DriverRun run;
  run.exited = ended.exited;
  run.status = ended.status;
  run.term_signal = ended.term_signal;
  // No driver.out is made when stdout goes to /dev/full or to a given descriptor, and no
  // driver.err when both share a file; these read as empty.
  run.out = run_folder_read(folder, "driver.out").value_or("");
  run.err = run_folder_read(folder, "driver.err").value_or("");
  return run;
}

DriverRun driver_run(const RunFolder& folder, const std::string& program, const DriverStart& how) {
  return driver_wait(folder, driver_start(folder, program, how));
}

bool run_folder_wait_for_line(const RunFolder& folder, const std::string& relative, const std::string& line,
                              double seconds) {
  timespec step = {0, long{10} * 1000 * 1000};
  // One look every 10 ms: 20 seconds makes 2000 tries. The time spent reading comes on top, so the
  // limit is approximate.
  for (int tries = static_cast<int>(seconds * 100); tries > 0; --tries) {
    std::vector<std::string> lines = run_folder_lines(folder, relative);
    // The whole line must match, not just a part of it.
    if (std::find(lines.begin(), lines.end(), line) != lines.end()) return true;
    nanosleep(&step, nullptr);
  }
  return false;
}
