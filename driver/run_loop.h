// The driver's whole control flow: every pass over the iteration list.
#pragma once

#include "settings.h"

// Runs the driver in the current directory; returns its exit status: 0 when every run and
// every write succeeded, 1 otherwise.
int run_loop(const DriverVariant& variant);
