#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "stop_signals.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::string seconds_text(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g s", seconds);
  return text;
}

// Whether the child has ended, without reaping it.
bool has_ended(pid_t pid, bool block) {
  siginfo_t info = {};
  int rc;
  do {
    rc = waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT | (block ? 0 : WNOHANG));
  } while (rc < 0 && errno == EINTR);
  return rc < 0 || info.si_pid == pid;
}

// Waits until the child has ended or the deadline (none when it is the clock's last
// moment) has passed; true when it ended. A descriptor of the process wakes the wait at
// its end; without one, it is looked at every 10 ms. Either way the wait is one a stop
// signal's handler runs in, under the thread sanitizer too, which holds signals back
// while a thread blocks in waitid.
bool ended_by(pid_t pid, int pid_fd, Clock::time_point deadline) {
  bool forever = deadline == Clock::time_point::max();
  for (;;) {
    if (pid_fd < 0 && has_ended(pid, false)) return true;
    long long left = -1;
    if (!forever) {
      left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return has_ended(pid, false);
    }
    if (pid_fd < 0) {
      timespec step = {0, 10'000'000};
      nanosleep(&step, nullptr);
      continue;
    }
    pollfd ready = {pid_fd, POLLIN, 0};
    int rc = poll(&ready, 1, forever ? -1 : static_cast<int>(left < INT_MAX ? left : INT_MAX));
    if (rc > 0) return true;
    if (rc < 0 && errno != EINTR) return has_ended(pid, true);
  }
}

// Waits for the child within its limit (none when it is 0 or less), stopping it past the
// limit. Returns when it has ended (not yet reaped); *over is set when it ran past the limit.
void child_wait(pid_t pid, double limit_s, double grace_s, bool* over) {
  *over = false;
  int pid_fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (limit_s <= 0) {
    ended_by(pid, pid_fd, Clock::time_point::max());
  } else {
    auto limit = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(limit_s));
    auto grace = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(grace_s));
    if (!ended_by(pid, pid_fd, Clock::now() + limit)) {
      *over = true;
      kill(pid, SIGTERM);
      if (!ended_by(pid, pid_fd, Clock::now() + grace)) {
        kill(pid, SIGKILL);
        has_ended(pid, true);
      }
    }
  }
  if (pid_fd >= 0) close(pid_fd);
}

// fork and exec, as the driver starts a program, with a parent-death signal, which posix_spawn
// cannot ask for; 0 or the errno of the fork, the chdir or
// the exec, which the child sends back through a pipe that its exec closes.
int fork_exec(pid_t* pid, const std::string& program, const ChildProcess& child, char* const* argv,
              const sigset_t& mask, pid_t group) {
  int error_pipe[2];
  if (pipe2(error_pipe, O_CLOEXEC) != 0) return errno;
  const pid_t tool = getpid();
  // The child's copy of our output buffers must be empty: a child whose exec fails and whose
  // exit flushes them (as a sanitizer's exit does) would write our lines into its own output.
  std::fflush(nullptr);
  *pid = fork();
  if (*pid == 0) {
    stop_signals_default_in_child();
    sigprocmask(SIG_SETMASK, &mask, nullptr);
    if (group >= 0) setpgid(0, group);
    // The child ends with the tool, however the tool ends. A tool that died before this call
    // has left the child to a new parent, and nobody waits for it.
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) == 0) {
      if (getppid() != tool) _exit(127);
      if (child.stdout_to < 0 || dup2(child.stdout_to, STDOUT_FILENO) >= 0) {
        if (child.dir.empty() || chdir(child.dir.c_str()) == 0) execve(program.c_str(), argv, environ);
      }
    }
    int failure = errno;
    (void)!write(error_pipe[1], &failure, sizeof failure);
    _exit(127);
  }
  int failure = *pid < 0 ? errno : 0;
  // Set on both sides, so the group exists before the next copy joins it, whichever runs first.
  if (*pid > 0 && group >= 0) setpgid(*pid, group == 0 ? *pid : group);
  close(error_pipe[1]);
  if (*pid > 0) {
    ssize_t got;
    do {
      got = read(error_pipe[0], &failure, sizeof failure);
    } while (got < 0 && errno == EINTR);
    if (got != static_cast<ssize_t>(sizeof failure)) failure = 0;
    if (failure != 0) waitpid(*pid, nullptr, 0);
  }
  close(error_pipe[0]);
  return failure;
}

int posix_spawn_child(pid_t* pid, const std::string& program, const ChildProcess& child, char* const* argv,
                      const sigset_t& mask, pid_t group) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (child.stdout_to >= 0) posix_spawn_file_actions_adddup2(&actions, child.stdout_to, STDOUT_FILENO);
  if (!child.dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, child.dir.c_str());
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setsigmask(&attributes, &mask);
  short flags = POSIX_SPAWN_SETSIGMASK;
  if (group >= 0) {
    flags |= POSIX_SPAWN_SETPGROUP;
    posix_spawnattr_setpgroup(&attributes, group);
  }
  posix_spawnattr_setflags(&attributes, flags);
  int spawn_error = posix_spawn(pid, program.c_str(), &actions, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return spawn_error;
}

// The program's argument vector: argv[0] as given, then the arguments.
struct ChildArgv {
  std::vector<std::string> words;
  std::vector<char*> pointers;
};

// Starts the child, with the stop signals held back until it is known as the running child
// (a signal that came before reaches it at once). In group 0 it leads a process group of its
// own, in a group g > 0 it joins g, and the stop signals go to the whole group; with group -1
// it stays in ours. False with *error when it cannot be started.
bool child_start(const ChildProcess& child, pid_t group, pid_t* pid, std::string* error) {
  std::string program = child.program;
  // A path relative to our folder must still name the program from the child's.
  if (!child.dir.empty() && !program.empty() && program[0] != '/') {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd) != nullptr) program = std::string(cwd) + "/" + program;
  }
  ChildArgv argv;
  argv.words = {child.program};
  argv.words.insert(argv.words.end(), child.args.begin(), child.args.end());
  for (std::string& word : argv.words) argv.pointers.push_back(word.data());
  argv.pointers.push_back(nullptr);

  sigset_t before;
  stop_signals_hold(&before);
  int spawn_error = child.fork_exec ? fork_exec(pid, program, child, argv.pointers.data(), before, group)
                                    : posix_spawn_child(pid, program, child, argv.pointers.data(), before, group);
  if (spawn_error == 0) stop_signals_child_started(group < 0 ? *pid : group == 0 ? -*pid : -group);
  stop_signals_release(before);
  if (spawn_error != 0) {
    *error = "cannot start " + child.program + ": " + std::strerror(spawn_error);
    return false;
  }
  return true;
}

// Reaps an ended child; false with *error when it cannot be waited for. *cpu_ms, when
// given, receives the CPU time it used, user and system.
bool child_reap(pid_t pid, const std::string& label, int* status, double* cpu_ms, std::string* error) {
  rusage usage = {};
  while (wait4(pid, status, 0, &usage) < 0) {
    if (errno != EINTR) {
      *error = "cannot wait for " + label + ": " + std::strerror(errno);
      return false;
    }
  }
  if (cpu_ms != nullptr) {
    auto ms = [](const timeval& t) {
      return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    *cpu_ms = ms(usage.ru_utime) + ms(usage.ru_stime);
  }
  return true;
}

// True when the status is an exit with 0; else *error says how the child ended.
bool status_ok(int status, const std::string& label, std::string* error) {
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  if (WIFEXITED(status))
    *error = label + " exited with status " + std::to_string(WEXITSTATUS(status));
  else
    *error = label + " was killed by " + stop_signal_name(WTERMSIG(status));
  return false;
}

std::string over_text(const std::string& label, double limit_s) {
  return label + " took longer than the limit of " + seconds_text(limit_s) + " and was stopped";
}

}  // namespace

bool child_process_run(const ChildProcess& child, std::string* error) {
  const std::string& label = child.label.empty() ? child.program : child.label;
  pid_t pid = 0;
  if (!child_start(child, -1, &pid, error)) return false;
  bool over = false;
  child_wait(pid, child.limit_s, child.grace_s, &over);
  // Only now is the pid free to be reused, so no stop signal can reach another process.
  stop_signals_child_ended();
  int status = 0;
  if (!child_reap(pid, label, &status, child.cpu_ms, error)) return false;
  if (over) {
    *error = over_text(label, child.limit_s);
    return false;
  }
  return status_ok(status, label, error);
}

bool child_process_run_together(const ChildProcess& child, int count, double* seconds, std::string* error) {
  const std::string& label = child.label.empty() ? child.program : child.label;
  std::vector<pid_t> pids;
  std::string start_error;
  const Clock::time_point start = Clock::now();
  // Every one is started before any is waited for, in one process group, so a stop signal or
  // the limit reaches them all at once.
  for (int i = 0; i < count && stop_signal() == 0; ++i) {
    pid_t pid = 0;
    if (!child_start(child, pids.empty() ? 0 : pids.front(), &pid, &start_error)) break;
    pids.push_back(pid);
  }
  if (pids.empty()) {
    *error = start_error.empty() ? label + " was not started: a stop signal came first" : start_error;
    return false;
  }
  const pid_t group = pids.front();
  // Started short of count: what runs is no measurement, and ends now.
  if (static_cast<int>(pids.size()) < count) kill(-group, SIGKILL);
  bool over = false;
  const bool limited = child.limit_s > 0;
  const Clock::time_point deadline =
      limited ? start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(child.limit_s))
              : Clock::time_point::max();
  for (pid_t pid : pids) {
    int pid_fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (!over && !ended_by(pid, pid_fd, deadline)) {
      over = true;
      kill(-group, SIGTERM);
    }
    if (over) {
      auto grace = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(child.grace_s));
      if (!ended_by(pid, pid_fd, Clock::now() + grace)) {
        kill(-group, SIGKILL);
        has_ended(pid, true);
      }
    }
    if (pid_fd >= 0) close(pid_fd);
  }
  *seconds = std::chrono::duration<double>(Clock::now() - start).count();
  // The group is gone only once its last member is reaped; until then no signal can reach
  // another process.
  stop_signals_child_ended();
  int failed = 0;
  std::string first;
  for (pid_t pid : pids) {
    int status = 0;
    std::string why;
    if (!child_reap(pid, label, &status, nullptr, &why) || !status_ok(status, label, &why)) {
      if (failed++ == 0) first = why;
    }
  }
  if (!start_error.empty()) {
    *error = start_error + "; the " + std::to_string(pids.size()) + " started were stopped";
    return false;
  }
  if (over) {
    *error = over_text(label, child.limit_s);
    return false;
  }
  if (failed == 0) return true;
  *error = failed == 1
               ? first
               : first + ", and " + std::to_string(failed - 1) + " more of the " + std::to_string(count) + " failed";
  return false;
}

bool child_process_run(const std::string& program, const std::vector<std::string>& args, int stdout_to,
                       const std::string& label, std::string* error) {
  ChildProcess child;
  child.program = program;
  child.args = args;
  child.stdout_to = stdout_to;
  child.label = label;
  return child_process_run(child, error);
}
