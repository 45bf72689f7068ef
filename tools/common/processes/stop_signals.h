// SIGINT and SIGTERM in a tool that runs children: the signal is passed on to the child that
// runs, the tool waits for it, keeps what was finished and then ends by the same signal.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <string>

// Catches SIGINT and SIGTERM from now on. One that was ignored when the tool started (a
// background job, nohup) stays ignored and is not passed on, as is the custom.
void stop_signals_start();

// The first stop signal that came, or 0.
int stop_signal();

// "signal 15 (Terminated)"
std::string stop_signal_name(int signal_number);

// Ends the process by the stop signal that came, as if it had never been caught, after
// flushing the standard streams. Returns only when none came.
void stop_signals_end();

// For the child runner: the stop signals are held back from before a child is created
// until it is known as the running child, so none can fall in between. A signal that came
// before is passed on to the child at once. A negative pid names a process group of
// children, which the signal reaches whole.
void stop_signals_hold(sigset_t* before);
void stop_signals_child_started(pid_t pid);
void stop_signals_release(const sigset_t& before);
// Called once the child has ended but before it is reaped, while its pid is still its own.
void stop_signals_child_ended();
