// "Where the time goes": the traced figures of one pass as a table, per runtime (and state,
// when the private state was traced) and thread count.
#pragma once

#include <string>

#include "report_model.h"

// The section of the pass (and, in a shared pass with the private state beside it when the
// private state was traced, of the private pass too, with a State column), for their parallel
// runs (each thread count once, in list order) and the variants in the tables' order: a
// heading, a line on where the figures come from, the table, and a footnote when some row's
// chunks were too short for the clocks. "" when no cell of the pass was traced.
std::string time_table(const ReportModel& model, const PassView& view);
