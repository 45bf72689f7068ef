/*
 * A handler records the first stop signal and sends each one on to the running child, using two
 * globals it shares with the functions below. Around a child's start the order is hold, create,
 * child started, release; the pid is cleared once the child has ended. Ending the tool then
 * repeats the recorded signal with its default action restored.
 */
#include "stop_signals.h"

#include <sys/resource.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr int stop_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

volatile sig_atomic_t first_stop = 0;
volatile sig_atomic_t running_child = 0;  // pid, -pgid for a group of children, or 0 when none runs

void on_stop(int signal_number) {
  // kill can change errno, which the interrupted code may be about to read.
  int saved = errno;
  if (first_stop == 0) first_stop = signal_number;
  pid_t child = running_child;
  if (child != 0) kill(child, signal_number);
  errno = saved;
}

sigset_t stop_set() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal_number : stop_signals) sigaddset(&set, signal_number);
  return set;
}

}  // namespace

void stop_signals_start() {
  struct sigaction action = {};
  action.sa_handler = on_stop;
  sigemptyset(&action.sa_mask);
  // Interrupted calls such as waitpid resume instead of failing with EINTR.
  action.sa_flags = SA_RESTART;
  for (int signal_number : stop_signals) {
    struct sigaction before = {};
    if (sigaction(signal_number, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) continue;
    sigaction(signal_number, &action, nullptr);
  }
}

int stop_signal() { return first_stop; }

std::string stop_signal_name(int signal_number) {
  const char* name = strsignal(signal_number);
  return "signal " + std::to_string(signal_number) + (name ? std::string(" (") + name + ")" : "");
}

void stop_signals_end() {
  int signal_number = first_stop;
  if (signal_number == 0) return;
  // Death by a signal skips the flush of a normal exit, so buffered output would be lost.
  std::fflush(nullptr);
  if (signal_number == SIGQUIT) {
    rlimit no_core = {0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
  }
  signal(signal_number, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal_number);
  // Were the signal still blocked, raise would only leave it pending and the process would end
  // through _exit instead.
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  raise(signal_number);
  _exit(128 + signal_number);  // not reached: the default action ends the process
}

void stop_signals_hold(sigset_t* before) {
  sigset_t set = stop_set();
  pthread_sigmask(SIG_BLOCK, &set, before);
}

void stop_signals_child_started(pid_t pid) {
  running_child = pid;
  if (first_stop != 0) kill(pid, first_stop);
}

void stop_signals_release(const sigset_t& before) { pthread_sigmask(SIG_SETMASK, &before, nullptr); }

void stop_signals_default_in_child() {
  for (int signal_number : stop_signals) {
    struct sigaction now = {};
    if (sigaction(signal_number, nullptr, &now) == 0 && now.sa_handler != SIG_IGN) signal(signal_number, SIG_DFL);
  }
}

void stop_signals_child_ended() { running_child = 0; }
