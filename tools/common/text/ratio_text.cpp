/*
 * Puts finished comparison results into words and computes no statistics itself. A cell's answer
 * and interval become a phrase for its line, while the family's totals and the look plan become
 * the closing statement or a progress line. A lower bound of 0 or less stands for an interval that
 * was never bounded, and the wording changes to say so.
 */
#include "ratio_text.h"

#include "figure_text.h"

namespace {

// Carries the verb along with the count, so callers continue straight on with "short of" or "too
// few".
std::string runs_each(int runs) { return count_text(runs, "run", "runs") + (runs == 1 ? " each is" : " each are"); }

std::string margin_words(int margin_percent) { return "the same within " + std::to_string(margin_percent) + "%"; }

}  // namespace

const char* answer_name(Answer answer) {
  switch (answer) {
    case ANSWER_NOTHING: return "nothing";
    case ANSWER_OPEN: return "open";
    case ANSWER_SAME: return "same";
    case ANSWER_FASTER: return "faster";
    case ANSWER_SLOWER: return "slower";
  }
  return "nothing";
}

// Callers put this in brackets or after a colon, so an unbounded cell still yields "-" rather than
// a misleading range.
std::string interval_text(const RatioCell& cell) {
  if (!cell.tested || cell.low <= 0) return "-";
  return fixed_text(cell.low, 3) + " to " + fixed_text(cell.high, 3);
}

std::string answer_text(const RatioCell& cell, const std::string& subject, int margin_percent) {
  const std::string who = subject.empty() ? "" : subject + " ";
  const std::string beyond =
      cell.min_change_percent > 0 ? " by more than " + std::to_string(cell.min_change_percent) + "%" : "";
  switch (cell.answer) {
    case ANSWER_NOTHING: return "nothing to compare";
    case ANSWER_FASTER: return who + "faster" + beyond + " (" + interval_text(cell) + ")";
    case ANSWER_SLOWER: return who + "slower" + beyond + " (" + interval_text(cell) + ")";
    case ANSWER_SAME: return margin_words(margin_percent) + " (" + interval_text(cell) + ")";
    // Leaves the switch because an open cell needs a second choice below: whether it has an
    // interval to show.
    case ANSWER_OPEN: break;
  }
  if (cell.low <= 0) return "not decided: too few runs for an interval";
  return "not decided: " + interval_text(cell);
}

std::string family_text(const RatioFamily& family, const LookPlan& plan) {
  if (family.tested == 0) return "";
  const std::string cells = count_text(static_cast<int64_t>(family.tested), "cell", "cells");
  // With no cell bounded there are two explanations: the series has not reached its first planned
  // look, or its runs are too few for this many cells. The first is tested before the second,
  // since more runs are already planned.
  if (family.bounded == 0) {
    if (family.looks_taken == 0 && !plan.looks.empty())
      return runs_each(family.runs) + " short of this series' first planned look, at " +
             std::to_string(plan.looks.front()) + ": no interval yet.";
    std::string line = runs_each(family.runs) + " too few for an interval across " + cells;
    if (family.runs_needed == 0) return line + ", and no count up to " + std::to_string(runs_scan_limit) + " would do.";
    return line + "; tv2runs " + std::to_string(family.runs_needed) + " would do.";
  }
  std::string line = "Across this report's " + cells;
  // A single look needs no mention; with more, front and back read the plan, which must then not
  // be empty.
  if (family.looks_planned > 1) {
    line += " and the " + std::to_string(family.looks_planned) + " looks of its plan (" +
            std::to_string(plan.looks.front()) + " to " + std::to_string(plan.looks.back()) +
            " runs of each driver, the last taken at " + std::to_string(family.last_look) + ")";
  }
  line += ", with a rank interval of each ratio and the 1-in-" + std::to_string(ratio_odds) + " error split across " +
          (family.looks_planned > 1 ? "cells and looks" : "them") +
          ", chance alone puts some true ratio outside its interval, or calls some cell different where nothing "
          "differs, at most " +
          percent_text(1.0 / ratio_odds);
  // The chance for the actual run counts is quoted only once every planned look is taken. A series
  // that stopped earlier gets just the general bound, which holds at any stopping point.
  if (family.looks_taken == family.looks_planned)
    return line + " of the time, and " + percent_text(family.chance) + " for these run counts.";
  return line + " of the time, wherever the series stopped.";
}

std::string look_text(const RatioFamily& family, const LookPlan& plan) {
  std::string line = "look " + std::to_string(family.looks_taken) + " of " + std::to_string(plan.looks.size()) +
                     ", after " + count_text(family.runs, "run", "runs") + " of each driver: ";
  line += std::to_string(family.open) + " of " + count_text(static_cast<int64_t>(family.tested), "cell", "cells") +
          " still open";
  return line + " (" + std::to_string(family.different) + " different, " + std::to_string(family.same) + " " +
         margin_words(plan.margin_percent) + ")";
}
