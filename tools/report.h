// The whole report of one run folder: tables on out, notes and faults on err, the chart beside.
#pragma once

#include <ostream>
#include <string>

// Reads run_dir/rv2tm1.txt, rv2tm2.txt and gencount.txt, prints the machine line and
// one table per pass, and draws the chart when gnuplot is on PATH. Returns the exit
// status: 0, or 1 for unusable input or a chart that could not be drawn.
int report_run(const std::string& run_dir, std::ostream& out, std::ostream& err);
