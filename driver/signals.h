// The driver's signals: SIGINT and SIGTERM are passed on to the running child, and the
// driver ends by the same signal once the child has ended; SIGCHLD starts at its default.
#pragma once

#include <sys/types.h>

// At start-up: SIGCHLD to its default (inherited as ignored, it would have the kernel reap
// every child and every wait fail), and the handler for SIGINT and SIGTERM, except for
// those ignored when the driver started (a background job, nohup), which stay ignored.
void signals_start();

// Around the fork of a child: while blocked, the handler cannot run, so a stop signal
// always finds the child recorded.
void signals_block();
void signals_unblock();

// With the signals blocked: pid is the running child, to which a stop signal is passed on;
// a stop signal received before is passed on now.
void signals_child_started(pid_t pid);
// The child has ended (it may still be unreaped, so its pid is not yet anyone else's).
void signals_child_ended();

// In the child, after fork and before its program starts: the handlers back to their
// defaults and the signal mask as it was before signals_block.
void signals_in_child();

// SIGINT or SIGTERM once one has been received, else 0.
int signals_stop();

// Ends the driver by the stop signal received, if any, as its default action would.
void signals_end_if_stopped();
