// The runtimes side by side: per thread count of a pass, tm2 over tm1 and whether either is faster.
#pragma once

#include <string>

#include "report_model.h"

// A heading, then per thread count, for every state with comparisons in the pass (in a shared
// pass with the private state beside it, both), tm2 / tm1 of the medians and the verdict as
// decided: with both states a line reads "- 4 threads, private: ...", and a verdict of faster
// or slower is followed by ": <reason>" where the traced runs give one. When the report can
// give no verdicts the lines hold the ratios alone. "" when no state has comparisons.
std::string verdict_lines(const ReportModel& model, const PassView& view);
