/*
 * Turns a decided ratio into a group with its ratio and interval, and separately weighs two cells'
 * traced figures against a verdict. For a runtime comparison, the cell's stored index leads to its
 * partner, the answer becomes a direction, and both go to verdict_reason_decide. No state is kept
 * between calls, and a default-constructed result means there is nothing to say.
 */
#include "verdict_reading.h"

#include <cmath>

VerdictReading verdict_reading(const RatioCell& decided, const CellFigures& a, const CellFigures& b, bool verdicts) {
  VerdictReading reading;
  // Written as !(x > 0) so that a NaN median is turned away along with zero and negative ones,
  // before the division.
  if (!decided.tested || !(a.median > 0) || !(b.median > 0)) return reading;
  reading.ratio = a.median / b.median;
  if (decided.low > 0) {
    reading.low = decided.low;
    reading.high = decided.high;
  }
  // Comes after the ratio and interval are filled in, so a ratio-only reading still carries both.
  if (!verdicts) {
    reading.group = GROUP_RATIO_ONLY;
    return reading;
  }
  switch (decided.answer) {
    case ANSWER_FASTER: reading.group = GROUP_FASTER; break;
    case ANSWER_SLOWER: reading.group = GROUP_SLOWER; break;
    case ANSWER_SAME: reading.group = GROUP_SAME; break;
    // A low bound of 0 or less means no interval was bounded, which makes an open answer one of
    // too few runs.
    case ANSWER_OPEN: reading.group = decided.low > 0 ? GROUP_OPEN : GROUP_TOO_FEW; break;
    case ANSWER_NOTHING: reading.group = GROUP_NOTHING; break;
  }
  return reading;
}

bool verdict_called(VerdictGroup group) { return group == GROUP_FASTER || group == GROUP_SLOWER; }

Verdict answer_verdict(Answer answer) {
  return answer == ANSWER_FASTER ? VERDICT_FASTER : answer == ANSWER_SLOWER ? VERDICT_SLOWER : VERDICT_NONE;
}

VerdictReason verdict_reason_decide(const Explained* a, const Explained* b, Verdict verdict) {
  VerdictReason reason;
  if (!a || !b || !a->has_work || !b->has_work) return reason;
  constexpr double apart = 1.05;  // two figures closer than 5% count as the same
  reason.has = true;
  reason.busy = a->busy_cores;
  reason.other_busy = b->busy_cores;
  const double work = a->work_per_iteration / b->work_per_iteration;
  // Logarithms make the band even on both sides: a ratio of 0.96 (log -0.041) is alike, while 0.95
  // (log -0.051) lies outside the 0.049 limit.
  if (std::fabs(std::log(work)) < std::log(apart)) {
    reason.work = WORK_WAY_ALIKE;
  } else if (work > 1) {
    reason.work = WORK_WAY_COSTLIER;
    reason.work_ratio = work;
  } else {
    // The ratio is inverted so that work_ratio exceeds 1 in either direction: 0.8 is kept as 1.25
    // times cheaper.
    reason.work = WORK_WAY_CHEAPER;
    reason.work_ratio = 1 / work;
  }
  // The table's speedup column is cores busy / work per iteration.
  const double speed = a->speedup / b->speedup;
  // The traced speed must lean the verdict's way by the full margin: a faster verdict with a speed
  // of 1.03 counts as unshown, with 1.10 as shown.
  const bool shown = (verdict == VERDICT_FASTER && speed >= apart) || (verdict == VERDICT_SLOWER && speed <= 1 / apart);
  reason.unshown = verdict != VERDICT_NONE && !shown;
  return reason;
}

VerdictReason runtime_reason_decide(const ReportModel& model, const ModelCell& tm2) {
  // A negative index has to be caught here, since the cast to size_t below would turn it into a
  // huge one.
  if (!tm2.runtime.compared || tm2.runtime.other < 0) return VerdictReason();
  const ModelCell& tm1 = model.cells[static_cast<size_t>(tm2.runtime.other)];
  return verdict_reason_decide(tm2.traced ? &tm2.explained : nullptr, tm1.traced ? &tm1.explained : nullptr,
                               answer_verdict(tm2.runtime.decided.answer));
}
