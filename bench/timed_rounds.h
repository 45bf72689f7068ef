// Programs timed side by side, as the benchmark scripts time them: every round runs each
// program once, in an order shuffled afresh each round (round_order.h says why), each
// started as the driver starts a program (fork, exec, wait) and timed from before the fork
// until it is reaped, with the CPU time it used (wait4).
#pragma once

#include <string>
#include <vector>

#include "series_stats.h"

struct TimedProgram {
  std::string name;               // as the tables show it
  std::vector<std::string> argv;  // the program's path, then its arguments
};

struct TimedRun {
  double wall_ms = 0;
  double cpu_ms = 0;
};

// runs[p][r]: program p's run in round r.
using TimedRounds = std::vector<std::vector<TimedRun>>;

// Runs `rounds` rounds. With `copies`, each program is timed from a fresh copy of its file,
// all made together before the first round (fresh_copies.h). A program's output goes to
// /dev/null. False with *error naming the program when one cannot be started or fails.
bool timed_rounds_run(const std::vector<TimedProgram>& programs, int rounds, bool copies, TimedRounds* runs,
                      std::string* error);

// One run of the program from `path` (its own file or a copy), output to out_fd, timed so.
bool timed_run_one(const std::string& path, const TimedProgram& program, int out_fd, TimedRun* run, std::string* error);

// The wall times (or the CPU times) of one program's runs.
std::vector<double> timed_walls(const std::vector<TimedRun>& runs);
std::vector<double> timed_cpus(const std::vector<TimedRun>& runs);

// Each round's a less b.
std::vector<double> paired_differences(const std::vector<double>& a, const std::vector<double>& b);
// Each round's a over b.
std::vector<double> paired_ratios(const std::vector<double>& a, const std::vector<double>& b);

// Reads a whole positive integer argument; false with a message naming it otherwise.
bool positive_arg(const char* tool, const char* what, const char* text, int* value);

// Flushes standard output; false with a message when it cannot be written.
bool output_flushed(const char* tool);
