#include "markdown_report.h"

#include "baseline_section.h"
#include "before_section.h"
#include "cell_text.h"
#include "context_lines.h"
#include "findings_text.h"
#include "rates_table.h"
#include "time_table.h"
#include "verdict_lines.h"
#include "verdict_reading.h"

namespace {

// A part of the report after an empty line; nothing for an empty part.
void part_add(std::string* out, const std::string& part) {
  if (part.empty()) return;
  *out += "\n";
  *out += part;
}

}  // namespace

std::string markdown_report(const ReportModel& model) {
  std::string out = context_lines(model);
  part_add(&out, findings_section(model));
  if (model.shared.passes.empty()) part_add(&out, "The results files hold no passes.\n");
  for (const PassView& view : model_pass_views(model)) {
    RatesNotes notes;
    part_add(&out, rates_table(model, view, &notes));
    if (notes.noisy) part_add(&out, noisy_footnote(view.state->runs));
    if (notes.ceiling) part_add(&out, ceiling_footnote(model, notes.past_cores));
    part_add(&out, verdict_lines(model, view));
    part_add(&out, time_table(model, view));
  }
  if (model.has_before) part_add(&out, before_section(model));
  if (model.has_baseline) part_add(&out, baseline_section(model));
  part_add(&out, verdict_family_line(model));
  return out + "\n";
}
