/*
 * Words a verdict from figures already worked out; the reading's group and flags choose the text,
 * and nothing is decided again. compare_text joins reading_ratio_text and verdict_words, while
 * reason_text stands apart for a caller to append.
 */
#include "verdict_text.h"

#include "deciding_text.h"
#include "figure_text.h"
#include "ratio_text.h"

std::string reading_ratio_text(const VerdictReading& reading) {
  return reading.ratio > 0 ? fixed_text(reading.ratio, 3) : "-";
}

std::string verdict_words(const CellVerdict& verdict, const std::string& subject, int margin_percent) {
  // Tested before the group, so what the reading of an uncompared verdict holds does not matter.
  if (!verdict.compared) return "nothing to compare";
  switch (verdict.reading.group) {
    case GROUP_NOTHING: return "nothing to compare";
    case GROUP_RATIO_ONLY: return "";
    // An open cell with an interval says what would decide it.
    case GROUP_OPEN:
      return answer_text(verdict.decided, subject, margin_percent) + "; " + deciding_clause(verdict.decided);
    default: return answer_text(verdict.decided, subject, margin_percent);
  }
}

std::string compare_text(const CellVerdict& verdict, const std::string& subject, int margin_percent) {
  const std::string ratio = reading_ratio_text(verdict.reading),
                    words = verdict_words(verdict, subject, margin_percent);
  // Empty words mean the ratio stands alone: 1.25 gives "1.250" without a trailing comma.
  return words.empty() ? ratio : ratio + ", " + words;
}

std::string reason_text(const VerdictReason& reason) {
  if (!reason.has) return "";
  std::string out = significant_text(reason.busy) + " cores busy against " + significant_text(reason.other_busy) +
                    ", each iteration ";
  switch (reason.work) {
    case WORK_WAY_ALIKE: out += "about as costly"; break;
    // Costlier and cheaper print the same work_ratio without inverting it, so the ratio has to be
    // set to suit the way.
    case WORK_WAY_COSTLIER: out += significant_text(reason.work_ratio) + "x costlier"; break;
    case WORK_WAY_CHEAPER: out += significant_text(reason.work_ratio) + "x cheaper"; break;
  }
  if (reason.unshown) out += "; the traced runs do not show the difference";
  return out;
}

std::string family_line(const ReportModel& model) { return family_text(model.family, model.plan); }
