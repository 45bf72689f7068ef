// Every verdict of one report, decided together right after the model is built, so that the
// bar holds across the whole report: tm2 against tm1 at every place of every pass, shared and
// private, and every cell against its baseline's. Each is kept on its cell.
#pragma once

#include "report_model.h"

// The medians of a baseline and of now must be this far apart for a verdict: the two series
// were not interleaved, so the machine's drift between them falls on one side only.
constexpr int baseline_min_change_percent = 5;

// Decides every comparison of the model and keeps each on its cell (runtime, baseline) and
// the family on the model. tm2 is compared with tm1 only in a series, where both ran the pass.
void model_verdicts_decide(ReportModel* model);

// Whether the report can give verdicts at all.
bool verdicts_possible(const ReportModel& model);

// Whether the report can give verdicts against its baseline: some comparison with it is counted.
bool baseline_verdicts_possible(const ReportModel& model);
