// Every answer of one report, decided together right after the model is built, so that the
// bar holds across the whole report (ratio_rule.h): tm2 against tm1 at every place of every
// pass, shared and private, every parallel cell now against the build before's run in the same
// rounds, and every cell against its baseline's. Each is kept on its cell.
#pragma once

#include "report_model.h"

// A change against a baseline must lie this far beyond 1 for a verdict: the two series were not
// interleaved, so the machine's drift between them falls on one side only.
constexpr int baseline_min_change_percent = 5;

// Decides every comparison of the model under its plan at the shared series' runs, and keeps
// each on its cell (runtime, before, baseline) and the family on the model. tm2 is compared with tm1
// only in a series, where both ran the pass. tv2runs --until-decided decides a model of the
// series so far the same way, without a baseline.
void model_verdicts_decide(ReportModel* model);
