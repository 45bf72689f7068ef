#include "verdict_reading.h"

#include "figure_text.h"
#include "ratio_text.h"

VerdictReading ratio_read(const RatioCell& decided, bool verdicts, const std::string& subject, int margin_percent) {
  VerdictReading reading;
  double a = stats_median(stats_measured(decided.a, decided.n)), b = stats_median(stats_measured(decided.b, decided.n));
  const bool measured = decided.tested && a > 0 && b > 0;
  reading.ratio_text = measured ? ratio_text(a, b) : std::string("-");
  if (!measured) {
    reading.words = "nothing to compare";
    return reading;
  }
  reading.ratio = a / b;
  if (!verdicts) {
    reading.group = GROUP_RATIO_ONLY;
    return reading;
  }
  reading.words = answer_text(decided, subject, margin_percent);
  if (decided.low > 0) {
    reading.low = decided.low;
    reading.high = decided.high;
  }
  switch (decided.answer) {
    case ANSWER_FASTER: reading.group = GROUP_FASTER; break;
    case ANSWER_SLOWER: reading.group = GROUP_SLOWER; break;
    case ANSWER_SAME: reading.group = GROUP_SAME; break;
    case ANSWER_OPEN: reading.group = decided.low > 0 ? GROUP_OPEN : GROUP_TOO_FEW; break;
    case ANSWER_NOTHING: reading.group = GROUP_NOTHING; break;
  }
  return reading;
}

VerdictReading verdict_read(const CellVerdict& verdict, bool verdicts, const std::string& subject, int margin_percent) {
  if (!verdict.compared) {
    VerdictReading reading;
    reading.ratio_text = "-";
    reading.words = "nothing to compare";
    return reading;
  }
  return ratio_read(verdict.decided, verdicts, subject, margin_percent);
}

bool verdict_called(VerdictGroup group) { return group == GROUP_FASTER || group == GROUP_SLOWER; }

std::string verdict_family_line(const ReportModel& model) {
  std::string line = family_text(model.family, model.plan);
  return line.empty() ? "" : line + "\n";
}
