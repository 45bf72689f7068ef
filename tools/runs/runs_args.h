// The command line of tv2runs: [--limit SECONDS] [K].
#pragma once

#include <string>
#include <vector>

inline constexpr int runs_default = 3;

inline constexpr const char* runs_usage =
    "usage: tv2runs [--limit SECONDS] [K]\n"
    "  runs ./tv2tm2 and ./tv2tm1 K times each (default 3), interleaved, keeping every\n"
    "  results file and the benchmark programs' start-up in runs/; --limit stops a driver\n"
    "  run that takes longer than SECONDS (a whole number) as a failed run\n";

struct RunsOptions {
  int runs = runs_default;  // K
  int limit_s = 0;          // a driver run's time limit; 0 for none
  bool help = false;        // --help: the usage on standard output, nothing run
};

// The options, then at most one K, a positive decimal integer; "--" ends the options.
// False with *error naming the argument at fault.
bool runs_args_parse(const std::vector<std::string>& args, RunsOptions* options, std::string* error);
