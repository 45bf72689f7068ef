// The sections of a report in the order every output shows them, after the context lines and
// the findings (which each output places as it will): a note when nothing was measured, each
// pass as model_pass_views orders them, now against the build before, the cores' line transfers
// where the series measured them, the baseline, and what the answers stand on.
#pragma once

#include <vector>

#include "report_model.h"

enum SectionKind {
  SECTION_KIND_NO_PASSES,  // the results hold no passes
  SECTION_KIND_PASS,       // one pass (view)
  SECTION_KIND_BEFORE,     // now against the build before, run in the same rounds
  SECTION_KIND_TRANSFERS,  // the cores' line transfers and the shared cells in them
  SECTION_KIND_BASELINE,   // the series against its baseline
  SECTION_KIND_FAMILY,     // what every answer of the report stands on
};

struct ReportSection {
  SectionKind kind = SECTION_KIND_PASS;
  PassView view;  // for a pass
};

std::vector<ReportSection> report_outline(const ReportModel& model);
