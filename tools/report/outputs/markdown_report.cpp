#include "markdown_report.h"

#include "baseline_section.h"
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
  for (size_t p = 0; p < model.shared.passes.size(); ++p) {
    bool noisy = false;
    part_add(&out, rates_table(model, p, &noisy));
    if (noisy) part_add(&out, noisy_footnote(model.shared.runs));
    part_add(&out, verdict_lines(model, p));
    part_add(&out, time_table(model, p));
  }
  if (model.has_baseline) part_add(&out, baseline_section(model));
  part_add(&out, verdict_family_line(model));
  return out + "\n";
}
