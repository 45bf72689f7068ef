#include "runs_looks.h"

#include <sstream>

#include "model_verdicts.h"
#include "ratio_text.h"
#include "report_input.h"
#include "report_model.h"

bool runs_look(const LookPlan& plan, int runs, RunsLook* look, std::string* error) {
  InputWanted options;
  ReportInput input;
  std::ostringstream said;
  // A look decides every state's cells or none: one without the private cells could end a
  // series as decided with them never looked at.
  if (report_input_read(options, &input, said) != INPUT_READ || input.priv_left_out) {
    *error = "cannot read the series so far to decide it: " + said.str();
    while (!error->empty() && error->back() == '\n') error->pop_back();
    return false;
  }
  ReportModel model = report_model_build(input);
  model.plan = plan;
  model_verdicts_decide(&model);
  look->step = plan_step(plan, runs, model.family);
  look->line = look_text(model.family, plan);
  return true;
}
