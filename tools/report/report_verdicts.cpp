/*
 * Gathers every comparison of a report in one list, decides them together and hands them out again
 * by part. The list holds the runtime comparisons pass by pass, then the private ones, then the
 * baseline's, and the _first members record where each part starts. Deciding has to wait until the
 * list is complete, because the verdicts are corrected for the number of cells tested. The spans
 * given out point into that list and hold only while it lives unchanged.
 */
#include "report_verdicts.h"

#include <cmath>
#include <cstdio>

#include "baseline_compare.h"
#include "figure_text.h"
#include "runtime_compare.h"

namespace {

// first has one entry more than there are passes, the last being the end. With 0, 3, 3, 7, pass 1
// is empty, pass 2 has the four comparisons from 3 on, and pass 3 is out of range and gives an
// empty span.
std::span<const Comparison> range_of(const ReportVerdicts& verdicts, const std::vector<size_t>& first, size_t pass) {
  if (pass + 1 >= first.size()) return {};
  return std::span<const Comparison>(verdicts.comparisons).subspan(first[pass], first[pass + 1] - first[pass]);
}

}  // namespace

ReportVerdicts report_verdicts_decide(const Series& series, const std::vector<SeriesPass>& passes, bool in_series,
                                      const Series* private_series,
                                      const std::vector<const SeriesPass*>& private_passes, const SeriesRecord& now,
                                      const SeriesRecord* baseline) {
  ReportVerdicts verdicts;
  verdicts.runs = series.runs;
  for (const SeriesPass& pass : passes) {
    // Recorded before any skip, so that a pass without comparisons still has its entry and later
    // passes keep their index.
    verdicts.runtime_first.push_back(verdicts.comparisons.size());
    if (!in_series) continue;
    for (Comparison& c : runtime_comparisons(pass, series)) verdicts.comparisons.push_back(std::move(c));
  }
  verdicts.runtime_first.push_back(verdicts.comparisons.size());
  for (size_t p = 0; p < passes.size(); ++p) {
    verdicts.private_first.push_back(verdicts.comparisons.size());
    // The list of private passes may be shorter than the shared one or hold nulls; such a pass
    // gets an empty range.
    const SeriesPass* priv = p < private_passes.size() ? private_passes[p] : nullptr;
    if (!in_series || !private_series || !priv) continue;
    for (Comparison& c : runtime_comparisons(*priv, *private_series)) verdicts.comparisons.push_back(std::move(c));
  }
  verdicts.private_first.push_back(verdicts.comparisons.size());
  verdicts.baseline_first = verdicts.comparisons.size();
  if (baseline)
    for (Comparison& c : baseline_comparisons(now, *baseline)) verdicts.comparisons.push_back(std::move(c));
  // From here on the order of the list must stay, or the recorded starts would point at other
  // comparisons.
  verdicts.family = verdicts_decide(verdicts.comparisons);
  return verdicts;
}

std::span<const Comparison> runtime_decided(const ReportVerdicts& verdicts, size_t pass) {
  return range_of(verdicts, verdicts.runtime_first, pass);
}

std::span<const Comparison> private_decided(const ReportVerdicts& verdicts, size_t pass) {
  return range_of(verdicts, verdicts.private_first, pass);
}

// Without a baseline the start equals the size of the list, which gives an empty span.
std::span<const Comparison> baseline_decided(const ReportVerdicts& verdicts) {
  return std::span<const Comparison>(verdicts.comparisons).subspan(verdicts.baseline_first);
}

bool verdicts_possible(const ReportVerdicts& verdicts) { return verdicts.family.counted > 0; }

std::string verdict_family_line(const ReportVerdicts& verdicts) {
  const VerdictFamily& family = verdicts.family;
  if (family.tested == 0) return "";
  auto cells = [](size_t count) { return count_text(static_cast<int64_t>(count), "cell", "cells"); };
  if (family.counted == 0) {
    std::string runs = count_text(verdicts.runs, "run each is", "runs each are");
    // runs_needed of 0 means that no number of runs up to the scan's limit is enough, so none is
    // suggested.
    if (family.runs_needed == 0)
      return runs + " too few for a verdict across " + cells(family.tested) + ", and no tv2runs K up to " +
             std::to_string(runs_scan_limit) + " would do.\n";
    return runs + " too few for a verdict across " + cells(family.cells_needed) + "; tv2runs " +
           std::to_string(family.runs_needed) + " would do.\n";
  }
  // An upper bound: rounded up to the tenth of a percent, never down.
  char chance[32];
  // Works in tenths of a percent: 0.0312 becomes 31.2, is raised to 32 and prints as 3.2%. The
  // small subtraction keeps a rounding error just above a whole tenth from lifting 5.0% to 5.1%.
  std::snprintf(chance, sizeof chance, "%.1f%%", std::ceil(1000 * family.chance - 1e-9) / 10);
  return "Across this report's " + cells(family.counted) +
         " (an exact rank test per cell, Holm's correction across them), chance alone gives any faster or slower "
         "at most " +
         std::to_string(100 / verdict_odds) + "% of the time, and " + chance + " if nothing differed anywhere.\n";
}
