// Every verdict of one report, decided together so that the bar holds across the whole
// report: the tm2/tm1 comparisons of every pass and the baseline's cells. Gathered first,
// decided at once, then printed from the decided comparisons.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "series_cells.h"
#include "series_record.h"
#include "verdict_rule.h"

struct ReportVerdicts {
  std::vector<Comparison> comparisons;  // in the order the report prints them
  std::vector<size_t> runtime_first;    // per pass, its first tm2/tm1 comparison; one more at the end
  std::vector<size_t> private_first;    // the same for the private series' passes
  size_t baseline_first = 0;            // the baseline's run from here to the end
  VerdictFamily family;
  int runs = 0;  // K of this series, for the line that says how many would do
};

// The tm2/tm1 comparisons of a series' passes (none without a series), those of the private
// series' passes beside them (private_passes[i] beside passes[i], null for none; no private
// series when private_series is null) and, when baseline is not null, now's cells against
// it; decided together.
ReportVerdicts report_verdicts_decide(const Series& series, const std::vector<SeriesPass>& passes, bool in_series,
                                      const Series* private_series,
                                      const std::vector<const SeriesPass*>& private_passes, const SeriesRecord& now,
                                      const SeriesRecord* baseline);

std::span<const Comparison> runtime_decided(const ReportVerdicts& verdicts, size_t pass);
std::span<const Comparison> private_decided(const ReportVerdicts& verdicts, size_t pass);
std::span<const Comparison> baseline_decided(const ReportVerdicts& verdicts);

// Whether the report can give verdicts at all.
bool verdicts_possible(const ReportVerdicts& verdicts);

// The line under the verdicts: the chance, across this report, of any verdict being chance
// alone, or the runs it would take for one. "" when the report compares nothing.
std::string verdict_family_line(const ReportVerdicts& verdicts);
