// The chart's data and gnuplot script: two panels side by side, Dhrystones per second
// against threads (medians joined, bars from the slowest run to the fastest) and speedup
// against threads (with the ideal diagonal and the sequential level at 1).
#pragma once

#include <string>
#include <vector>

#include "series_cells.h"

struct ChartFiles {
  std::string data, script, png, svg;
};

// The chart's files in run_dir: tv2-scaling.{dat,gp,png,svg}.
ChartFiles chart_files(const std::string& run_dir);

// text as a gnuplot single-quoted string: no escapes, no substitutions, so
// nothing in it can run; quotes are doubled and control characters become spaces.
std::string gnuplot_quote(const std::string& text);

// True when some parallel run (threads > 0) of a present variant measured a rate.
bool chart_has_points(const Series& series, const std::vector<SeriesPass>& passes);

// One data block (gnuplot "index") per pass and present variant with a point, in that order; rows by
// threads: threads, median, min, max, speedup of the medians (NaN where nothing measured).
std::string chart_data(const Series& series, const std::vector<SeriesPass>& passes);

// Draws files.data into files.png and then files.svg.
std::string chart_script(const ChartFiles& files, const Series& series, const std::vector<SeriesPass>& passes,
                         const std::string& machine);
