#include "child_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "itoa.h"
#include "signals.h"

namespace {

// Runs in the child after fork: never returns, never touches the driver's stdio buffers.
[[noreturn]] void become_program(const char* path, int a, int b, int error_pipe, pid_t driver) {
  signals_in_child();
  // The child ends with the driver, whatever ends the driver. A driver that died before
  // this call has left the child to a new parent, and nobody waits for the run.
  if (prctl(PR_SET_PDEATHSIG, SIGKILL) == 0) {
    if (getppid() != driver) _exit(127);
    char* a_text = itoa(a);
    char* b_text = a_text != nullptr ? itoa(b) : nullptr;
    // A missing text ends the argument vector there.
    char* argv[] = {const_cast<char*>(path), a_text, b_text, nullptr};
    execv(path, argv);
  }
  int error = errno;
  (void)!write(error_pipe, &error, sizeof error);
  _exit(127);
}

ChildResult not_created(int error) { return ChildResult{CHILD_NOT_CREATED, 0, error}; }

// Waits until the child has ended, and only then forgets it as the running child: until
// it is reaped its pid is nobody else's, so a stop signal passed on meanwhile harms no one.
int child_wait(pid_t pid, int* status) {
  siginfo_t info;
  int rc;
  do {
    rc = waitid(P_PID, pid, &info, WEXITED | WNOWAIT);
  } while (rc < 0 && errno == EINTR);
  signals_child_ended();
  pid_t waited;
  do {
    waited = waitpid(pid, status, 0);
  } while (waited < 0 && errno == EINTR);
  return waited < 0 ? errno : 0;
}

}  // namespace

ChildResult child_run(const char* path, int a, int b) {
  // The pipe closes on a successful exec; an exec failure sends its errno through it, which
  // tells "could not start" apart from a program that itself exits with 127.
  int error_pipe[2];
  if (pipe2(error_pipe, O_CLOEXEC) != 0) return not_created(errno);
  const pid_t driver = getpid();
  signals_block();
  pid_t pid = fork();
  if (pid == 0) {
    close(error_pipe[0]);
    become_program(path, a, b, error_pipe[1], driver);
  }
  const int fork_error = errno;
  if (pid > 0) signals_child_started(pid);
  signals_unblock();
  close(error_pipe[1]);
  if (pid < 0) {
    close(error_pipe[0]);
    return not_created(fork_error);
  }

  int exec_error = 0;
  ssize_t got;
  do {
    got = read(error_pipe[0], &exec_error, sizeof exec_error);
  } while (got < 0 && errno == EINTR);
  close(error_pipe[0]);

  int status = 0;
  int wait_error = child_wait(pid, &status);
  if (got == static_cast<ssize_t>(sizeof exec_error)) return ChildResult{CHILD_NOT_STARTED, 0, exec_error};
  if (wait_error != 0) return not_created(wait_error);
  if (WIFSIGNALED(status)) return ChildResult{CHILD_KILLED, WTERMSIG(status), 0};
  return ChildResult{CHILD_EXITED, WEXITSTATUS(status), 0};
}

bool child_succeeded(const ChildResult& result) { return result.outcome == CHILD_EXITED && result.status == 0; }

std::string child_failure(const ChildResult& result) {
  switch (result.outcome) {
    case CHILD_EXITED: return result.status == 0 ? "" : "exit status " + std::to_string(result.status);
    case CHILD_KILLED:
      return "killed by signal " + std::to_string(result.status) + " (" + strsignal(result.status) + ")";
    case CHILD_NOT_CREATED: return std::string("cannot create a child: ") + strerror(result.error);
    case CHILD_NOT_STARTED: return std::string("cannot start: ") + strerror(result.error);
  }
  return "";
}

std::string run_failure_line(const char* driver_name, const char* path, int a, int b, const std::string& what) {
  return std::string(driver_name) + ": " + path + " " + std::to_string(a) + " " + std::to_string(b) + ": " + what;
}
