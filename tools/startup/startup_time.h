// Start-up of the benchmark programs: the wall time of fork, exec and wait of
// `dry 1 0`, which runs no benchmark iteration, so every rate can be read against it.
// The programs are started as the driver starts them, by fork and exec, so that the
// start-up is the one its rates include.
#pragma once

#include <string>

#include "startup_file.h"

// Seconds one `dry 1 0` may take: a thousand times what it takes on a busy machine.
inline constexpr double startup_run_limit_s = 10;

// Run from the run folder (run/tv2): times fresh copies of ../seq/dry, ../vorna2tm1/dry
// and ../vorna2tm2/dry, made together (fresh_copies.h says why), one run of each per round, so a drift of the machine
// falls on all three, in an order shuffled afresh each round (round_order.h: in a fixed order the sequential program,
// always after tm2, would seem slower than it is), and gives each program's median over `rounds` runs. Returns false
// with *error naming the program when one cannot be started, does not succeed, or runs
// longer than limit_s (then it is stopped). A stop signal (stop_signals.h) stops it too.
bool startup_measure(int rounds, StartupFigures* figures, std::string* error, double limit_s = startup_run_limit_s);
