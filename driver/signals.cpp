#include "signals.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr int stop_signals[] = {SIGINT, SIGTERM};
bool handled[2] = {};  // the handler is installed for stop_signals[i]

volatile sig_atomic_t stop_signal = 0;
volatile sig_atomic_t running_child = 0;  // pid, or 0 when no child runs
sigset_t mask_before_block;

void on_stop(int sig) {
  int saved = errno;
  stop_signal = sig;
  pid_t child = running_child;
  if (child > 0) kill(child, sig);
  errno = saved;
}

sigset_t stop_set() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : stop_signals) sigaddset(&set, sig);
  return set;
}

}  // namespace

void signals_start() {
  signal(SIGCHLD, SIG_DFL);
  struct sigaction action = {};
  action.sa_handler = on_stop;
  action.sa_mask = stop_set();
  // No SA_RESTART: a write held up by a reader that does not read gives way to a stop.
  action.sa_flags = 0;
  for (int i = 0; i < 2; ++i) {
    struct sigaction before = {};
    if (sigaction(stop_signals[i], nullptr, &before) != 0 || before.sa_handler == SIG_IGN) continue;
    handled[i] = sigaction(stop_signals[i], &action, nullptr) == 0;
  }
}

void signals_block() {
  sigset_t set = stop_set();
  sigprocmask(SIG_BLOCK, &set, &mask_before_block);
}

void signals_unblock() { sigprocmask(SIG_SETMASK, &mask_before_block, nullptr); }

void signals_child_started(pid_t pid) {
  running_child = pid;
  if (stop_signal != 0) kill(pid, stop_signal);
}

void signals_child_ended() { running_child = 0; }

void signals_in_child() {
  for (int i = 0; i < 2; ++i)
    if (handled[i]) signal(stop_signals[i], SIG_DFL);
  sigprocmask(SIG_SETMASK, &mask_before_block, nullptr);
}

int signals_stop() { return stop_signal; }

void signals_end_if_stopped() {
  int sig = stop_signal;
  if (sig == 0) return;
  signal(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
  _exit(128 + sig);  // not reached: the default action of SIGINT and SIGTERM ends the process
}
