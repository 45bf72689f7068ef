// The command line of tv2runs: [K], the number of runs of each driver.
#pragma once

#include <string>
#include <vector>

inline constexpr int runs_default = 3;

inline constexpr const char* runs_usage =
    "usage: tv2runs [K]\n"
    "  runs ./tv2tm2 and ./tv2tm1 K times each (default 3), interleaved, keeping every\n"
    "  results file and the benchmark programs' start-up in runs/\n";

// K from the arguments: none gives the default; one must be a positive decimal integer.
// False with *error naming the argument at fault.
bool runs_args_parse(const std::vector<std::string>& args, int* runs, std::string* error);
