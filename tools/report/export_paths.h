// The exports asked for, checked before anything is read or written: an export must not
// take the place of the other export, of a file the report reads or of the chart.
#pragma once

#include <string>

#include "report_args.h"

// True when the exports clash with nothing. Otherwise false, with *error naming the option
// and what it clashes with: two of --json, --csv and --html naming the same file; an export inside the
// series folder RUN_DIR/runs, or at RUN_DIR's results files or lists, which the report reads;
// one inside the earlier series' RUN_DIR/runs.prev, at runs.lock, at the private folder's lists,
// or at a program the series runs (the drivers, the benchmark programs and the tools, of
// either folder); an export at one of the chart's files, which the report writes. (An export
// may replace the baseline: the baseline is read before anything is written.)
bool exports_check(const ReportOptions& options, std::string* error);
