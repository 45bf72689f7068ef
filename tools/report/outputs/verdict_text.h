// Verdicts as the report words them, from what the model read of each (verdict_reading.h).
#pragma once

#include <string>

#include "report_model.h"

// The ratio of the medians as the tables print it, three decimals; "-" without both.
std::string reading_ratio_text(const VerdictReading& reading);

// The answer after the ratio (ratio_text.h answer_text): "tm2 faster (1.210 to 1.350)", "not
// decided: 0.700 to 1.310", "nothing to compare" where either side has no run that measured
// something or nothing was compared; "" where the verdict's part of the report bounds no
// interval (the ratio alone). subject names the first side ("tm2 faster"); with none, "faster".
std::string verdict_words(const CellVerdict& verdict, const std::string& subject, int margin_percent);

// A verdict as "<ratio>, <answer>", or the ratio alone.
std::string compare_text(const CellVerdict& verdict, const std::string& subject, int margin_percent);

// The clause that explains a verdict of a against b from their traced figures: "14.6 cores busy
// against 3.60, each iteration 7.31x costlier"; "" unless both have work figures. Where the
// traced runs do not show the verdict's difference, the clause says so ("...; the traced runs do
// not show the difference"): the verdict comes from the timed runs, and a reader should not take
// figures that point elsewhere for its cause.
std::string reason_text(const VerdictReason& reason);

// What the report's answers stand on, or the runs it would take for one (ratio_text.h
// family_text); "" when the report compares nothing.
std::string family_line(const ReportModel& model);
