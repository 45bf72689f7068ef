#include "run_folder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#ifndef TV2_FAKE_CHILD
#error "TV2_FAKE_CHILD must give the fake child's path"
#endif

RunFolder run_folder_make() {
  const char* base = getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") +
                        "/tv2-driver-test-XXXXXX";
  RunFolder folder;
  if (mkdtemp(pattern.data()) == nullptr) return folder;
  folder.root = pattern;
  std::error_code error;
  for (const char* sub : {"tv2", "seq", "vorna2tm2", "vorna2tm1"}) {
    std::filesystem::create_directory(folder.root + "/" + sub, error);
    if (error) return RunFolder{};
  }
  for (const char* program : {"seq/dry", "vorna2tm2/dry", "vorna2tm1/dry"}) {
    std::filesystem::create_symlink(TV2_FAKE_CHILD, folder.root + "/" + program, error);
    if (error) return RunFolder{};
  }
  return folder;
}

void run_folder_remove(const RunFolder& folder) {
  if (folder.root.empty()) return;
  std::error_code error;
  std::filesystem::remove_all(folder.root, error);
}

std::string run_folder_path(const RunFolder& folder, const std::string& relative) {
  return folder.root + "/" + relative;
}

bool run_folder_write(const RunFolder& folder, const std::string& relative,
                      const std::string& text) {
  std::ofstream out(run_folder_path(folder, relative), std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out.flush());
}

std::optional<std::string> run_folder_read(const RunFolder& folder, const std::string& relative) {
  std::ifstream in(run_folder_path(folder, relative), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> run_folder_lines(const RunFolder& folder, const std::string& relative) {
  std::vector<std::string> lines;
  std::ifstream in(run_folder_path(folder, relative));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

pid_t driver_start(const RunFolder& folder, const std::string& program, const DriverStart& how) {
  std::string cwd = run_folder_path(folder, "tv2");
  std::string out = run_folder_path(folder, "driver.out");
  std::string err = run_folder_path(folder, "driver.err");
  pid_t pid = fork();
  if (pid != 0) return pid;
  // The child: only async-signal-safe calls from here to exec. Everything opened here is
  // close-on-exec, so the driver starts with nothing but its standard descriptors.
  if (how.umask_value >= 0) umask(static_cast<mode_t>(how.umask_value));
  const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
  int out_fd = how.output == DriverStart::OUTPUT_DEV_FULL ? open("/dev/full", O_WRONLY | O_CLOEXEC)
               : how.output == DriverStart::OUTPUT_FD     ? how.stdout_fd
                                                           : open(out.c_str(), flags, 0644);
  int err_fd = how.output == DriverStart::OUTPUT_ONE_FILE ? out_fd : open(err.c_str(), flags, 0644);
  int null_fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (out_fd < 0 || err_fd < 0 || null_fd < 0 || chdir(cwd.c_str()) != 0) _exit(126);
  dup2(null_fd, STDIN_FILENO);
  dup2(out_fd, STDOUT_FILENO);
  dup2(err_fd, STDERR_FILENO);
  if (how.output == DriverStart::OUTPUT_CLOSED) close(STDOUT_FILENO);
  if (how.stdin_closed) close(STDIN_FILENO);
  // Whatever the test itself was started with.
  signal(SIGINT, how.sigint_ignored ? SIG_IGN : SIG_DFL);
  signal(SIGTERM, SIG_DFL);
  signal(SIGCHLD, how.sigchld_ignored ? SIG_IGN : SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  execv(program.c_str(), argv);
  _exit(126);
}

DriverRun driver_wait(const RunFolder& folder, pid_t pid) {
  DriverRun run;
  int status = 0;
  pid_t waited;
  do {
    waited = waitpid(pid, &status, 0);
  } while (waited < 0 && errno == EINTR);
  if (waited == pid && WIFEXITED(status)) {
    run.exited = true;
    run.status = WEXITSTATUS(status);
  } else if (waited == pid && WIFSIGNALED(status)) {
    run.term_signal = WTERMSIG(status);
  }
  run.out = run_folder_read(folder, "driver.out").value_or("");
  run.err = run_folder_read(folder, "driver.err").value_or("");
  return run;
}

DriverRun driver_run(const RunFolder& folder, const std::string& program, const DriverStart& how) {
  return driver_wait(folder, driver_start(folder, program, how));
}

bool run_folder_wait_for_line(const RunFolder& folder, const std::string& relative,
                              const std::string& line, double seconds) {
  timespec step = {0, 10 * 1000 * 1000};
  for (int tries = static_cast<int>(seconds * 100); tries > 0; --tries) {
    std::vector<std::string> lines = run_folder_lines(folder, relative);
    if (std::find(lines.begin(), lines.end(), line) != lines.end()) return true;
    nanosleep(&step, nullptr);
  }
  return false;
}
