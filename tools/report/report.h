// The whole report of one run folder: tables on out, notes and faults on err, the chart
// and the exports beside.
#pragma once

#include <ostream>

#include "report_args.h"

// Reads the series in run_dir/runs, or without one the single results files rv2tm1.txt
// and rv2tm2.txt, with the thread list beside them; prints the context lines and one table
// per pass, compares against the baseline when asked, writes the exports asked for and
// draws the chart when gnuplot is on PATH. A series may also hold the private state's
// series (runs/private) and traced runs (runs/traces): the private rows go beside the
// shared ones, and each pass gets "Where the time goes" after its verdicts. Returns the exit
// status: 0; 1 for a baseline or input that is unusable (nothing is written then), a private
// series or a trace that cannot be used (named; the rest is still reported), an export or a
// chart that could not be written; 2 for exports that clash (export_paths.h), refused before
// anything is read. After a stop signal (stop_signals.h) no export or chart is started.
int report_run(const ReportOptions& options, std::ostream& out, std::ostream& err);
