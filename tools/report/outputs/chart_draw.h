// The chart beside the report, and the transfer matrix's heat map beside it: drawn by gnuplot
// when it is installed, never left stale.
#pragma once

#include <ostream>

#include "chart_script.h"

// Removes the chart's files from an earlier report, which would otherwise pass for this one's.
void chart_stale_remove(const ChartFiles& files);

// Draws the model's chart into files and, when it holds a measured matrix, the heat map into
// heat, saying on out what was drawn or why nothing was (no point to draw, no gnuplot); 1 with
// the fault on err when gnuplot failed, else 0.
int chart_draw(const ChartFiles& files, const ChartFiles& heat, const ReportModel& model, std::ostream& out,
               std::ostream& err);
