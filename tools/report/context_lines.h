// The lines above the tables that say what the figures stand on.
#pragma once

#include <string>
#include <vector>

#include "series_cells.h"
#include "startup_file.h"

// "Series: K runs of each driver, interleaved (tm2, tm1, tm2, ...), from <dir>".
std::string series_line(int runs, const std::string& dir);

// "Start-up: seq 0.61 ms, tm1 1.36 ms, tm2 2.30 ms (median of 51 runs each);
// 2.2% of the 1000000-iteration sequential run": the sequential program's start-up as a
// share of its shortest run, the median over every variant's runs of the pass with the
// fewest iterations above 0. Without such a run the share is left out.
std::string startup_line(const StartupFigures& figures, const std::vector<SeriesPass>& passes);
