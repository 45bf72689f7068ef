/*
 * Turns the model into its ordered sections, adding the optional ones only when the model holds
 * their data; pass views point into the model, which must outlive the result.
 */
#include "report_outline.h"

std::vector<ReportSection> report_outline(const ReportModel& model) {
  std::vector<ReportSection> sections;
  if (model.shared.passes.empty()) sections.push_back({SECTION_KIND_NO_PASSES, {}});
  for (const PassView& view : model_pass_views(model)) sections.push_back({SECTION_KIND_PASS, view});
  if (model.has_before) sections.push_back({SECTION_KIND_BEFORE, {}});
  if (model.transfers.present) sections.push_back({SECTION_KIND_TRANSFERS, {}});
  if (model.has_baseline) sections.push_back({SECTION_KIND_BASELINE, {}});
  if (model.family.tested > 0) sections.push_back({SECTION_KIND_FAMILY, {}});
  return sections;
}
