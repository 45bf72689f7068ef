// The exports a report was asked for (--json, --csv, --html), written whole.
#pragma once

#include <ostream>

#include "report_args.h"
#include "report_model.h"

// Writes each export asked for, saying on out where; 1 with the fault on err when one could
// not be written, else 0.
int exports_write(const ReportOptions& options, const ReportModel& model, std::ostream& out, std::ostream& err);
