// The command line of tv2runs: [--traces R] [K], the traced rounds and the runs of each driver.
#pragma once

#include <string>
#include <vector>

inline constexpr int runs_default = 3;
inline constexpr int runs_traces_default = 1;

inline constexpr const char* runs_usage =
    "usage: tv2runs [--traces R] [K]\n"
    "  runs ./tv2tm2 and ./tv2tm1 K times each (default 3), interleaved, keeping every\n"
    "  results file and the benchmark programs' start-up in runs/; with a private-state\n"
    "  folder ../../run-private/tv2, its drivers' runs are interleaved with these and kept\n"
    "  in runs/private/. Then, not timed, R rounds (default 1, 0 for none) of traced runs\n"
    "  of every program the drivers ran, kept in runs/traces/\n";

struct RunsArgs {
  int runs = runs_default;           // K
  int traces = runs_traces_default;  // R
};

// The arguments in any order: K at most once, a positive decimal integer; --traces R at
// most once, R a decimal integer 0 or more. False with *error naming the argument at fault.
bool runs_args_parse(const std::vector<std::string>& args, RunsArgs* parsed, std::string* error);
