// This series now against the build before it, whose drivers ran in the same rounds (tv2runs
// --against): per parallel cell of each variant, the medians now and before, now/before and its
// answer, decided under the report's one bar and paired by round.
#pragma once

#include <string>

#include "report_model.h"
#include "text_table.h"

struct BeforeParts {
  std::string heading;      // "Now against before"
  std::string before_line;  // where the build before's series is and its runs
  std::string rule_line;    // what now/before is and what an answer needs
  TextTable table;          // per cell compared: now, before, now/before and the answer
};

BeforeParts before_parts(const ReportModel& model);

// A Markdown section headed "## Now against before".
std::string before_section(const ReportModel& model);
