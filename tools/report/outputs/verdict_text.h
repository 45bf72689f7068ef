// Verdicts as the report words them.
#pragma once

#include <string>

#include "report_model.h"

// A decided comparison as "<ratio>, <verdict>" (verdict_reading.h). With verdicts false (the report can give none),
// the ratio alone; for one whose runs are too few to be counted, "<ratio>, too few runs for a
// verdict"; "-, nothing to compare" when either side has no run that measured something.
std::string compare_text(const Comparison& decided, bool verdicts, const std::string& subject);

// The clause that explains a verdict of a against b from their traced figures: "14.6 cores busy
// against 3.60, each iteration 7.31x costlier"; "" unless both have work figures. Where the
// traced speed-ups (cores busy / work per iteration) are not at least 5% apart in the verdict's
// direction, the clause says so ("...; the traced runs do not show the difference"): the verdict
// comes from the timed runs, and a reader should not take figures that point elsewhere for its
// cause.
std::string verdict_reason(const Explained* a, const Explained* b, Verdict verdict);

// verdict_reason of a tm2 cell against the tm1 cell it was compared with, under its verdict.
std::string runtime_reason(const ReportModel& model, const ModelCell& tm2);
