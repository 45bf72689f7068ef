// The chart's data and gnuplot script: Dhrystones per second against threads (medians joined,
// bars from the slowest run to the fastest) and speedup against threads (with the ideal diagonal
// and the sequential level at 1, and the private state's speedups, the measured upper bound);
// with traced runs of the shared state, a third panel of cores busy and work per iteration.
#pragma once

#include <string>

#include "report_model.h"

struct ChartFiles {
  std::string data, script, png, svg;
};

// The chart's files in run_dir: tv2-scaling.{dat,gp,png,svg}.
ChartFiles chart_files(const std::string& run_dir);

// One data block (gnuplot "index") per shared pass and present variant with a point, in that
// order; rows by threads: threads, median, min, max, speedup of the medians (NaN where nothing
// measured). Then one per private curve (the same rows) and one per traced curve (rows:
// threads, cores busy, work per iteration).
std::string chart_data(const ReportModel& model);

// Draws files.data into files.png and then files.svg.
std::string chart_script(const ChartFiles& files, const ReportModel& model);
