// The report as one model: every cell of the series (state x runtime x iteration count x
// thread count, or the sequential run) with its figures computed once, its traced figures and
// its verdicts, decided for the whole report. Every output reads this and nothing else.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "model_cells.h"

// Builds the model of what was read; the verdicts are left to model_verdicts_decide.
ReportModel report_model_build(const ReportInput& input);

// Finds each cell's baseline cell (CellVerdict::other of its baseline verdict), by key.
void model_baseline_match(ReportModel* model);

// The places of a thread list with threads > 0, in list order and in thread order.
PassSlots pass_slots(const std::vector<int32_t>& threads);

// The cell of the pass at the place, or nullptr (also for no pass): seq for the sequential run,
// else slot.
const ModelCell* pass_cell(const ReportModel& model, const PassModel* pass, size_t variant, bool seq, size_t slot);

// The cell at the place, or nullptr: seq for the sequential run, else slot.
const ModelCell* model_cell(const ReportModel& model, const StateModel& state, size_t pass, size_t variant, bool seq,
                            size_t slot);

// The pass of the private state beside the shared pass p when the private series ran the same
// lists: the same place and iteration count; null otherwise.
const PassModel* private_pass_beside(const ReportModel& model, size_t p);

// A pass as the report shows it: one state's pass under its heading, and in a shared pass of a
// private series on the same lists, the private pass beside it.
struct PassView {
  const StateModel* state = nullptr;  // whose pass it is
  size_t pass = 0;                    // in that state's passes
  bool with_private = false;          // a shared pass with the private state's rows under its own
  const PassModel* beside = nullptr;  // then the private pass beside it, when there is one
};

// The passes a view shows, each with its state: the view's own, then in a shared pass with the
// private state beside it the private one (its pass null where there is none beside).
struct PassSide {
  const StateModel* state;
  const PassModel* pass;
};
std::vector<PassSide> pass_view_sides(const ReportModel& model, const PassView& view);

// Every pass in the report's order: each shared pass (with the private one beside it when the
// private series ran the same lists), then each private pass not beside a shared one, under a
// heading of its own.
std::vector<PassView> model_pass_views(const ReportModel& model);
