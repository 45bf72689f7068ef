// A series: the benchmark programs' start-up, then K runs of each driver, interleaved
// tm2, tm1, tm2, tm1, ... so that a drift of the machine falls on both; with the private-state
// folder, its drivers interleaved with ours (shared tm2, private tm2, shared tm1, private tm1);
// then, not timed, R rounds of traced runs of every program run the drivers made.
#pragma once

#include <cstdio>

#include "runs_args.h"

// Rounds of the start-up measurement: each program's `dry 1 0` this many times.
inline constexpr int runs_startup_rounds = 51;

// Run from the run folder, with options' K, R and limit. The drivers' output goes straight to
// this process's standard output and error; our headings and messages go to out and err.
// Every run happens whatever fails, but for a driver run or a traced run past the limit (when
// not 0), which is stopped and failed, and a stop signal, after which nothing more starts;
// then R rounds of traced runs. Until decided, the plan of looks from K to the most runs is
// kept as runs/looks.txt before the first round, and after K the rounds go on while a look
// finds some tm2/tm1 cell open and the next look fits the budget (runs_looks.h). Returns 0
// when the folder was set up and every step succeeded, else 1.
int runs_series(const RunsOptions& options, std::FILE* out, std::FILE* err);
