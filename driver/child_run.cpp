#include "child_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "itoa.h"

namespace {

// Runs in the child after fork: never returns, never touches the driver's stdio buffers.
[[noreturn]] void become_program(const char* driver_name, const char* path, int a, int b,
                                 int error_pipe) {
  char* a_text = itoa(a);
  char* b_text = a_text != nullptr ? itoa(b) : nullptr;
  // A missing text ends the argument vector there.
  char* argv[] = {const_cast<char*>(path), a_text, b_text, nullptr};
  execv(path, argv);
  ChildResult failed{CHILD_NOT_STARTED, 0, errno};
  report_run_failure(driver_name, path, a, b, child_failure(failed).c_str());
  (void)!write(error_pipe, &failed.error, sizeof failed.error);
  _exit(127);
}

}  // namespace

ChildResult child_run(const char* driver_name, const char* path, int a, int b) {
  ChildResult result;
  fflush(stdout);
  // The pipe closes on a successful exec; an exec failure sends its errno through it, which
  // tells "could not start" apart from a program that itself exits with 127.
  int error_pipe[2];
  if (pipe2(error_pipe, O_CLOEXEC) != 0) {
    result.outcome = CHILD_NOT_CREATED;
    result.error = errno;
    return result;
  }
  pid_t pid = fork();
  if (pid < 0) {
    result.outcome = CHILD_NOT_CREATED;
    result.error = errno;
    close(error_pipe[0]);
    close(error_pipe[1]);
    return result;
  }
  if (pid == 0) {
    close(error_pipe[0]);
    become_program(driver_name, path, a, b, error_pipe[1]);
  }
  close(error_pipe[1]);

  int exec_error = 0;
  ssize_t got;
  do {
    got = read(error_pipe[0], &exec_error, sizeof exec_error);
  } while (got < 0 && errno == EINTR);
  close(error_pipe[0]);

  int status = 0;
  pid_t waited;
  do {
    waited = waitpid(pid, &status, 0);
  } while (waited < 0 && errno == EINTR);

  if (got == static_cast<ssize_t>(sizeof exec_error)) {
    result.outcome = CHILD_NOT_STARTED;
    result.error = exec_error;
  } else if (waited < 0) {
    result.outcome = CHILD_NOT_CREATED;
    result.error = errno;
  } else if (WIFSIGNALED(status)) {
    result.outcome = CHILD_KILLED;
    result.status = WTERMSIG(status);
  } else {
    result.outcome = CHILD_EXITED;
    result.status = WEXITSTATUS(status);
  }
  return result;
}

bool child_succeeded(const ChildResult& result) {
  return result.outcome == CHILD_EXITED && result.status == 0;
}

std::string child_failure(const ChildResult& result) {
  switch (result.outcome) {
    case CHILD_EXITED:
      return result.status == 0 ? "" : "exit status " + std::to_string(result.status);
    case CHILD_KILLED:
      return "killed by signal " + std::to_string(result.status) + " (" + strsignal(result.status) +
             ")";
    case CHILD_NOT_CREATED:
      return std::string("cannot create a child: ") + strerror(result.error);
    case CHILD_NOT_STARTED:
      return std::string("cannot start: ") + strerror(result.error);
  }
  return "";
}

void report_run_failure(const char* driver_name, const char* path, int a, int b, const char* what) {
  // One write, so the line stays whole even when the child and the driver share stderr.
  char line[512];
  int length = snprintf(line, sizeof line, "%s: %s %d %d: %s\n", driver_name, path, a, b, what);
  if (length < 0) return;
  if (length >= static_cast<int>(sizeof line)) {
    length = sizeof line - 1;
    line[length - 1] = '\n';
  }
  (void)!write(STDERR_FILENO, line, length);
}
