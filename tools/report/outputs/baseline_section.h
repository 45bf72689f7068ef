// This series against a baseline series: per cell present in both, now / baseline of the
// medians and the verdict; cells present in only one are listed; then where the time goes in
// both, for the cells both traced.
#pragma once

#include <string>

#include "report_model.h"

// A Markdown section headed "## Against the baseline <path>".
std::string baseline_section(const ReportModel& model);
