// The command line of tv2runs: [--traces R] [--limit SECONDS] [K].
#pragma once

#include <string>
#include <vector>

inline constexpr int runs_default = 3;
inline constexpr int runs_traces_default = 1;

inline constexpr const char* runs_usage =
    "usage: tv2runs [--traces R] [--limit SECONDS] [K]\n"
    "  runs ./tv2tm2 and ./tv2tm1 K times each (default 3), interleaved, keeping every\n"
    "  results file and the benchmark programs' start-up in runs/; with a private-state\n"
    "  folder ../../run-private/tv2, its drivers' runs are interleaved with these and kept\n"
    "  in runs/private/. Then, not timed, R rounds (default 1, 0 for none) of traced runs\n"
    "  of every program the drivers ran, kept in runs/traces/. --limit stops a driver run\n"
    "  that takes longer than SECONDS (a whole number) as a failed run\n";

struct RunsOptions {
  int runs = runs_default;           // K
  int traces = runs_traces_default;  // R
  int limit_s = 0;                   // a driver run's time limit; 0 for none
  bool help = false;                 // --help: the usage on standard output, nothing run
};

// The options in any order, each at most once, and at most one K, a positive decimal
// integer; "--" ends the options. False with *error naming the argument at fault.
bool runs_args_parse(const std::vector<std::string>& args, RunsOptions* options, std::string* error);
