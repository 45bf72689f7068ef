/*
 * Turns comparisons that were already decided into the ratio, answer and words the report prints;
 * nothing is tested again here. verdict_read handles one comparison, verdict_called picks out the
 * answers that name a faster or slower side, and verdict_family_line words what holds for the
 * report as a whole.
 */
#include "verdict_reading.h"

#include <cmath>

#include "figure_text.h"

VerdictReading verdict_read(const CellVerdict& verdict, bool verdicts, const std::string& subject) {
  const Comparison& decided = verdict.decided;
  VerdictReading reading;
  double a = stats_median(stats_measured(decided.a, decided.n)), b = stats_median(stats_measured(decided.b, decided.n));
  const bool measured = verdict.compared && decided.tested && a > 0 && b > 0;
  reading.ratio_text = measured ? ratio_text(a, b) : std::string("-");
  if (!measured) {
    reading.words = "nothing to compare";
    return reading;
  }
  // Both medians are above 0 here, so the division is sound: 30 against 20 gives 1.5. On the early
  // return above, the ratio keeps its 0.
  reading.ratio = a / b;
  auto way = [&](const char* what) { return subject.empty() ? std::string(what) : subject + ' ' + what; };
  if (!verdicts) {
    reading.answer = ANSWER_RATIO_ONLY;
  } else if (!decided.counted) {
    // Asked before the verdict itself, so that an uncounted comparison reads as too few runs and
    // not as no clear difference.
    reading.answer = ANSWER_TOO_FEW;
    reading.words = "too few runs for a verdict";
  } else if (decided.verdict == VERDICT_FASTER) {
    reading.answer = ANSWER_FASTER;
    reading.words = way("faster");
  } else if (decided.verdict == VERDICT_SLOWER) {
    reading.answer = ANSWER_SLOWER;
    reading.words = way("slower");
  } else {
    reading.answer = ANSWER_NO_DIFFERENCE;
    reading.words = "no clear difference";
  }
  return reading;
}

bool verdict_called(VerdictAnswer answer) { return answer == ANSWER_FASTER || answer == ANSWER_SLOWER; }

// With nothing counted, a runs_needed of 0 means that no run count up to runs_scan_limit would do.
// Otherwise a chance of 0.0312 becomes 31.2, rounds up to 32 and prints as 3.2%; the 1e-9 taken
// off first keeps floating-point noise from lifting an exact 5.0% to 5.1%.
std::string verdict_family_line(const ReportModel& model) {
  const VerdictFamily& family = model.family;
  if (family.tested == 0) return "";
  auto cells = [](size_t count) { return count_text(static_cast<int64_t>(count), "cell", "cells"); };
  if (family.counted == 0) {
    std::string runs = count_text(model.shared.runs, "run each is", "runs each are");
    if (family.runs_needed == 0)
      return runs + " too few for a verdict across " + cells(family.tested) + ", and no tv2runs K up to " +
             std::to_string(runs_scan_limit) + " would do.\n";
    return runs + " too few for a verdict across " + cells(family.cells_needed) + "; tv2runs " +
           std::to_string(family.runs_needed) + " would do.\n";
  }
  // An upper bound: rounded up to the tenth of a percent, never down.
  return "Across this report's " + cells(family.counted) +
         " (an exact rank test per cell, Holm's correction across them), chance alone gives any faster or slower "
         "at most " +
         std::to_string(100 / verdict_odds) + "% of the time, and " +
         fixed_text(std::ceil(1000 * family.chance - 1e-9) / 10, 1) + "% if nothing differed anywhere.\n";
}
