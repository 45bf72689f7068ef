// This series against a baseline series: per cell present in both, now / baseline of the
// medians and the verdict; cells present in only one are listed.
#pragma once

#include <string>

#include "series_record.h"

// A Markdown section headed "## Against the baseline <path>".
std::string baseline_compare(const SeriesRecord& now, const SeriesRecord& baseline, const std::string& path);
