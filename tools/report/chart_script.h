// The chart's data and gnuplot script: two panels side by side, Dhrystones per second
// against threads (medians joined, bars from the slowest run to the fastest) and speedup
// against threads (with the ideal diagonal and the sequential level at 1); with traced runs,
// a third panel of cores busy and work per iteration (ChartExtra).
#pragma once

#include <string>
#include <vector>

#include "series_cells.h"
#include "traced_cells.h"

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

// What the chart draws beside the timed runs of the shared series: the private series'
// speedups, the measured upper bound, in the speedup panel; and the traced figures, cores
// busy and work per iteration, in a third panel. Without either the chart is as above.
struct ChartExtra {
  const Series* priv_series = nullptr;  // null: no private lines
  const std::vector<SeriesPass>* priv_passes = nullptr;
  const TracedSet* traced = nullptr;  // null or no shared cell: no third panel
};

// chart_data's blocks, then one per private curve (the same rows) and one per traced curve
// (rows: threads, cores busy, work per iteration).
std::string chart_data(const Series& series, const std::vector<SeriesPass>& passes, const ChartExtra& extra);

std::string chart_script(const ChartFiles& files, const Series& series, const std::vector<SeriesPass>& passes,
                         const std::string& machine, const ChartExtra& extra);

// The colour of a variant's curves in a pass ("rgb '#...'"), and its point type: filled,
// or open for the second kind of line a panel draws.
std::string chart_colour(const std::string& variant, size_t pass);
std::string chart_point_type(size_t pass, bool open);
