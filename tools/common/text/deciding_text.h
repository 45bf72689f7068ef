// What would decide the open cells, in words: a clause for an open cell's line and one
// sentence for the findings and the last look of a series. The runs are given up to two
// significant digits, rounded up, so that "about" never promises fewer than would do.
#pragma once

#include <cstddef>
#include <string>

#include "ratio_rule.h"

// The runs as shown: 13, 150 for 147, 1000 for 951.
int deciding_runs_shown(int runs);

// "about 150 runs of each driver would decide it", or "no count up to 1000 would decide it";
// "" unless the cell is open.
std::string deciding_clause(const RatioCell& cell);

// A time of some seconds as "some 40 seconds", "some 12 minutes", "some 2.5 hours".
std::string some_time_text(double seconds);

// "5 cells open: about 150 runs of each driver, some 12 minutes, would decide 4 of them.";
// "" when no cell is open.
std::string deciding_sentence(size_t open, size_t decided, int runs, double seconds);
