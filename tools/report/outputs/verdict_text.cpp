/*
 * Words comparisons for the report: a ratio with its answer, and the clause that sets two cells'
 * traced figures beside a verdict. Both forms of compare_text join their reading through words_of,
 * so they read alike. runtime_reason looks up the cell tm2 was compared with and leaves the clause
 * to verdict_reason, which gives "" when figures are missing.
 */
#include "verdict_text.h"

#include <cmath>

#include "figure_text.h"
#include "verdict_reading.h"

namespace {

std::string words_of(const VerdictReading& reading) {
  return reading.words.empty() ? reading.ratio_text : reading.ratio_text + ", " + reading.words;
}

}  // namespace

std::string compare_text(const CellVerdict& verdict, bool verdicts, const std::string& subject, int margin_percent) {
  return words_of(verdict_read(verdict, verdicts, subject, margin_percent));
}

std::string compare_text(const RatioCell& decided, bool verdicts, const std::string& subject, int margin_percent) {
  return words_of(ratio_read(decided, verdicts, subject, margin_percent));
}

Verdict answer_verdict(Answer answer) {
  return answer == ANSWER_FASTER ? VERDICT_FASTER : answer == ANSWER_SLOWER ? VERDICT_SLOWER : VERDICT_NONE;
}

std::string verdict_reason(const Explained* a, const Explained* b, Verdict verdict) {
  if (!a || !b || !a->has_work || !b->has_work) return "";
  constexpr double apart = 1.05;  // two figures closer than 5% count as the same
  const Explained &ea = *a, &eb = *b;
  std::string out =
      significant_text(ea.busy_cores) + " cores busy against " + significant_text(eb.busy_cores) + ", each iteration ";
  const double work = ea.work_per_iteration / eb.work_per_iteration;
  // Logarithms make the band the same both ways: 1.04 and 1/1.04 are both "about as costly", while
  // 0.5 reads as 2x cheaper.
  if (std::fabs(std::log(work)) < std::log(apart))
    out += "about as costly";
  else if (work > 1)
    out += significant_text(work) + "x costlier";
  else
    out += significant_text(1 / work) + "x cheaper";
  // The table's speedup column is cores busy / work per iteration.
  const double speed = ea.speedup / eb.speedup;
  // At cores-busy speedups of 6 against 4 the ratio 1.5 backs a faster verdict; 4.1 against 4
  // gives 1.025, under 1.05, and the clause is added.
  const bool shown = (verdict == VERDICT_FASTER && speed >= apart) || (verdict == VERDICT_SLOWER && speed <= 1 / apart);
  if (verdict != VERDICT_NONE && !shown) out += "; the traced runs do not show the difference";
  return out;
}

std::string runtime_reason(const ReportModel& model, const ModelCell& tm2) {
  // other is an index into the model's cells, negative for none, so it is tested before the cast
  // to an unsigned type.
  if (!tm2.runtime.compared || tm2.runtime.other < 0) return "";
  const ModelCell& tm1 = model.cells[static_cast<size_t>(tm2.runtime.other)];
  return verdict_reason(tm2.traced ? &tm2.explained : nullptr, tm1.traced ? &tm1.explained : nullptr,
                        answer_verdict(tm2.runtime.decided.answer));
}
