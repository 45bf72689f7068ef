// SIGINT, SIGTERM, SIGHUP (the terminal closed) and SIGQUIT in a tool that runs children: the
// signal is passed on to the child that runs, the tool waits for it, keeps what was finished
// and then ends by the same signal.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <string>

// Catches the stop signals from now on. One that was ignored when the tool started (a
// background job, nohup) stays ignored and is not passed on, as is the custom.
void stop_signals_start();

// The first stop signal that came, or 0.
int stop_signal();

// "signal 15 (Terminated)"
std::string stop_signal_name(int signal_number);

// Ends the process by the stop signal that came, as if it had never been caught (but leaving
// no core for a SIGQUIT: the tool stopped as asked), after flushing the standard streams.
// Returns only when none came.
void stop_signals_end();

// For the child runner: the stop signals are held back from before a child is created
// until it is known as the running child, so none can fall in between. A signal that came
// before is passed on to the child at once. A negative pid names a process group of
// children, which the signal reaches whole.
void stop_signals_hold(sigset_t* before);
void stop_signals_child_started(pid_t pid);
void stop_signals_release(const sigset_t& before);
// In a child between fork and exec (async-signal-safe): the stop signals the tool catches
// go back to their default, so a stop passed on before the exec is not caught and lost; an
// ignored one stays ignored, as across an exec.
void stop_signals_default_in_child();
// Called once the child has ended but before it is reaped, while its pid is still its own.
void stop_signals_child_ended();
