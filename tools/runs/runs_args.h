// The command line of tv2runs: [--traces R] [--limit SECONDS] [--verbose] [--against DIR] [--until-decided
// [--max-runs N] [--budget SECONDS] [--margin PERCENT]] [K].
#pragma once

#include <string>
#include <vector>

#include "tool_args.h"

inline constexpr int runs_default = 3;
inline constexpr int runs_traces_default = 1;
// Until decided: at most this many runs of each driver, and this many seconds of rounds.
inline constexpr int runs_max_default = 40;
inline constexpr int runs_budget_default_s = 600;

struct RunsOptions {
  int runs = runs_default;               // K, the runs of each driver (until decided: the first look)
  int traces = runs_traces_default;      // R
  int limit_s = 0;                       // a driver run's or a traced run's time limit; 0 for none
  bool until_decided = false;            // go on after K, a round at a time, while some cell is open
  bool verbose = false;                  // every driver's table on the terminal, not a line per round
  int max_runs = runs_max_default;       // until decided: the last look
  int budget_s = runs_budget_default_s;  // until decided: the seconds the rounds may take in all
  int margin_percent = 5;                // until decided: within how many percent a ratio is the same
  std::string against;                   // another build's run folder whose drivers run in the same rounds; "" for none
};

// tv2runs' options, usage and help, for tool_args_read.
extern const ToolCommand runs_command;

// The options in any order, each at most once, and at most one K, a positive decimal
// integer; "--" ends the options; --max-runs, --budget and --margin only with --until-decided,
// and K at most --max-runs there. False with *error naming the argument at fault.
bool runs_args_parse(const std::vector<std::string>& args, RunsOptions* options, std::string* error);

// The same from what tool_args_read read.
bool runs_args_take(const ToolArgs& args, RunsOptions* options, std::string* error);
