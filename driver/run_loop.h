// The driver's whole control flow: every pass over the iteration list.
#pragma once

#include "settings.h"

// Runs the driver in the current directory; returns its exit status: 0 when every run and
// every write succeeded, 1 otherwise. After a stop signal it returns as soon as the running
// child has ended, and the caller ends by that signal (signals.h).
int run_loop(const DriverVariant& variant);
