// The command line of tv2runs: [--traces R] [--limit SECONDS] [K].
#pragma once

#include <string>
#include <vector>

#include "tool_args.h"

inline constexpr int runs_default = 3;
inline constexpr int runs_traces_default = 1;

struct RunsOptions {
  int runs = runs_default;           // K
  int traces = runs_traces_default;  // R
  int limit_s = 0;                   // a driver run's or a traced run's time limit; 0 for none
};

// tv2runs' options, usage and help, for tool_args_read.
extern const ToolCommand runs_command;

// The options in any order, each at most once, and at most one K, a positive decimal
// integer; "--" ends the options. False with *error naming the argument at fault.
bool runs_args_parse(const std::vector<std::string>& args, RunsOptions* options, std::string* error);

// The same from what tool_args_read read.
bool runs_args_take(const ToolArgs& args, RunsOptions* options, std::string* error);
