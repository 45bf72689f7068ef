// Verdicts as the report words them.
#pragma once

#include <string>

#include "report_model.h"

// A decided cell as "<ratio of the medians>, <answer>" (verdict_reading.h: "tm2 faster (1.210 to
// 1.350)", "not decided: 0.700 to 1.310"). With verdicts false (no interval of the report, or of
// its section, is bounded), the ratio alone; "-, nothing to compare" when either side has no run
// that measured something.
std::string compare_text(const CellVerdict& verdict, bool verdicts, const std::string& subject, int margin_percent);
std::string compare_text(const RatioCell& decided, bool verdicts, const std::string& subject, int margin_percent);

// The direction an answer gives: faster, slower, or none.
Verdict answer_verdict(Answer answer);

// The clause that explains a verdict of a against b from their traced figures: "14.6 cores busy
// against 3.60, each iteration 7.31x costlier"; "" unless both have work figures. Where the
// traced speed-ups (cores busy / work per iteration) are not at least 5% apart in the verdict's
// direction, the clause says so ("...; the traced runs do not show the difference"): the verdict
// comes from the timed runs, and a reader should not take figures that point elsewhere for its
// cause.
std::string verdict_reason(const Explained* a, const Explained* b, Verdict verdict);

// verdict_reason of a tm2 cell against the tm1 cell it was compared with, under its answer.
std::string runtime_reason(const ReportModel& model, const ModelCell& tm2);
