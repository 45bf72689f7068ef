// This series against a baseline series: per cell present in both, now / baseline of the
// medians and the verdict; cells present in only one are listed.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "series_record.h"
#include "verdict_rule.h"

// The medians of a baseline and of now must be this far apart for a verdict: the two series
// were not interleaved, so the machine's drift between them falls on one side only.
constexpr int baseline_min_change_percent = 5;

// Now against the baseline, per cell of now present in both, in now's order.
std::vector<Comparison> baseline_comparisons(const SeriesRecord& now, const SeriesRecord& baseline);

// A Markdown section headed "## Against the baseline <path>", its verdicts from the
// comparisons as decided (baseline_comparisons' order); verdicts false when the report can
// give none.
std::string baseline_compare(const SeriesRecord& now, const SeriesRecord& baseline, const std::string& path,
                             std::span<const Comparison> decided, bool verdicts);
