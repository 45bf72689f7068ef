// The runtimes side by side: per thread count of a pass, tm2 over tm1 and whether either is faster.
#pragma once

#include <string>
#include <vector>

#include "report_model.h"

// One place of a pass where tm2 was compared with tm1.
struct VerdictRow {
  int32_t threads = 0;
  std::string state;     // "" when the report has one state
  const ModelCell* tm2;  // tm2's cell, its runtime verdict against tm1's
};

// The places of the pass that were compared (in a shared pass with the private state beside it,
// of both, thread count by thread count, each shared place before its private one); none for a
// report outside a series.
std::vector<VerdictRow> verdict_rows(const ReportModel& model, const PassView& view);

// The verdict as a line shows it after the place: "<ratio>, tm2 faster: <reason>", the reason
// where the traced runs give one; the ratio alone when the report can give no verdicts.
std::string verdict_row_text(const ReportModel& model, const VerdictRow& row);

// The line that heads the verdicts: what tm2/tm1 is and what a verdict needs, or that the report
// has too few runs for verdicts; without its line end.
std::string verdict_heading(const ReportModel& model);

// The heading, then per place of verdict_rows "- 4 threads, private: " and verdict_row_text.
// "" when no place was compared.
std::string verdict_lines(const ReportModel& model, const PassView& view);
