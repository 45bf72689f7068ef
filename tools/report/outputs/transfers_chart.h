// The transfer matrix as a heat map beside the chart, drawn by the same gnuplot: a square per
// ordered pair of CPUs (rows the CPU a line moves from, columns the one it moves to), coloured
// on a log scale from the fastest one-way time (green) to the slowest (red), as on the page.
#pragma once

#include <string>

#include "chart_script.h"

// The heat map's files in run_dir: tv2-transfers.{dat,gp,png,svg}.
ChartFiles transfers_chart_files(const std::string& run_dir);

// True when the model holds a measured matrix of two CPUs or more.
bool transfers_chart_has(const ReportModel& model);

// One row per ordered pair, a blank line after each CPU it moves from: from, to (places in the
// matrix, 0 up), the one-way time in ns (NaN from a CPU to itself), so gnuplot draws it as an
// image; the CPUs' own numbers are named in the comments and by the script's tics.
std::string transfers_chart_data(const ReportModel& model);

// Draws files.data into files.png and then files.svg.
std::string transfers_chart_script(const ChartFiles& files, const ReportModel& model);
