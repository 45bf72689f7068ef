// What a report found (ReportFindings, model_cells.h), decided once with the verdicts: the
// cells with a verdict grouped by what they say, the shared state's cells against the
// sequential run and what their traced runs cost, and how far the private state gets. Every
// figure is one of the model's; the outputs word it with the tables' own rounding.
#pragma once

#include "report_model.h"

// The group of that kind, or nullptr when no cell is in it.
const FindingGroup* group_of(const std::vector<FindingGroup>& groups, VerdictGroup kind);

// A ratio as the tables print it, to three decimals: what a finding's threshold is held against.
double table_figure(double value);

// The groups come in the order faster, slower, the same, not decided, too few runs for an
// interval, the ratio alone, nothing to compare; a group without cells is left out.
ReportFindings report_findings(const ReportModel& model);
