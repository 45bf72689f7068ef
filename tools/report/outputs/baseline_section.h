// This series against a baseline series: per cell present in both, now / baseline of the
// medians and the verdict; cells present in only one are listed; then where the time goes in
// both, for the cells both traced.
#pragma once

#include <string>
#include <vector>

#include "report_model.h"
#include "text_table.h"

struct BaselineParts {
  std::string heading;                               // "Against the baseline <path>"
  std::string baseline_line;                         // the baseline's machine, date and runs
  std::string rule_line;                             // what now/baseline is and what a verdict needs
  TextTable table;                                   // per cell in both: now, baseline, now/baseline and the verdict
  std::vector<std::string> only_now, only_baseline;  // cell names
  TextTable pairs;  // where the time goes, now / baseline; no rows when no cell was traced by both
};

inline constexpr const char* baseline_pairs_heading = "Where the time goes, now / baseline";
inline constexpr const char* baseline_pairs_note = "The traced runs of each series, for the cells both traced.";

BaselineParts baseline_parts(const ReportModel& model);

// "Only now, not in the baseline: <names>." and "Only in the baseline, not now: ..."; "" for none.
std::string baseline_only_now_line(const BaselineParts& parts);
std::string baseline_only_before_line(const BaselineParts& parts);

// A Markdown section headed "## Against the baseline <path>".
std::string baseline_section(const ReportModel& model);
