// The lines above the tables that say what the figures stand on.
#pragma once

#include <string>
#include <vector>

#include "report_model.h"

// "Series: K runs of each driver, in rounds of a shuffled order, from <dir>", or for a series
// that kept no order (made before the rounds were shuffled) "interleaved (tm2, tm1, tm2, ...)".
std::string series_line(int runs, bool shuffled, const std::string& dir);

// "Private state: 3 runs of each driver, interleaved with the shared ones, from <dir>".
std::string private_series_line(int runs, const std::string& dir);

// "Ceiling: 6 rounds of T separate processes of the private sequential program at once,
// interleaved with the private runs, on the 15 cores the series could use, from <dir>".
std::string ceiling_line(const ReportModel& model);

// "Start-up: seq 0.61 ms, tm1 1.36 ms, tm2 2.30 ms (median of 51 runs each of dry 1 0);
// 2.2% of the 1000000-iteration sequential run": the sequential program's start-up as a
// share of its shortest run, the median over every variant's runs of the pass with the
// fewest iterations above 0. Without such a run the share is left out.
std::string startup_line(const ReportModel& model);

// The note in place of the passes when the results hold none.
inline constexpr const char* no_passes_line = "The results files hold no passes.";

// The context lines that open the report: the machine, and in a series the series, the private
// series (with its lists when they are its own), the ceiling and the start-up.
std::vector<std::string> context_lines(const ReportModel& model);
