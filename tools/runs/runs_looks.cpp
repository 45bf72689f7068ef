#include "runs_looks.h"

#include <sstream>

#include "deciding_text.h"
#include "model_verdicts.h"
#include "ratio_text.h"
#include "report_input.h"
#include "report_model.h"

namespace {

// Whether some answer of each slot of the state is still open: tm2/tm1, or a variant's now
// against before.
std::vector<bool> slots_open(const ReportModel& model, const StateModel& state) {
  std::vector<bool> open(state.threads.size(), false);
  for (const PassModel& pass : state.passes)
    for (const std::vector<int>& variant : pass.par)
      for (size_t slot = 0; slot < variant.size() && slot < open.size(); ++slot) {
        if (variant[slot] < 0) continue;
        const ModelCell& cell = model.cells[static_cast<size_t>(variant[slot])];
        for (const CellVerdict* verdict : {&cell.runtime, &cell.before})
          if (verdict->compared && verdict->decided.answer == ANSWER_OPEN) open[slot] = true;
      }
  return open;
}

}  // namespace

bool runs_look(const LookPlan& plan, int runs, RunsLook* look, std::string* error) {
  InputWanted options;
  ReportInput input;
  std::ostringstream said;
  // A look decides every state's and build's cells or none: one without the private cells (or
  // the build before's) could end a series as decided with them never looked at.
  if (report_input_read(options, &input, said) != INPUT_READ || input.part_left_out) {
    *error = "cannot read the series so far to decide it: " + said.str();
    while (!error->empty() && error->back() == '\n') error->pop_back();
    return false;
  }
  ReportModel model = report_model_build(input);
  model.plan = plan;
  model_verdicts_decide(&model);
  look->step = plan_step(plan, runs, model.family);
  look->line = look_text(model.family, plan);
  look->looked = true;
  look->tested = model.family.tested;
  look->open = model.family.open;
  look->open_slots.clear();
  for (const StateModel* state : {&model.shared, &model.priv}) {
    if (!state->present) break;
    look->open_slots.push_back(slots_open(model, *state));
  }
  const DecidingSeries& deciding = model.findings.runtime_deciding;
  look->deciding = model.verdicts ? deciding_sentence(deciding.open, deciding.decided, deciding.runs,
                                                      model.findings.runtime_deciding_seconds)
                                  : "";
  return true;
}
