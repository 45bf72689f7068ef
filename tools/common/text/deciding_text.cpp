/*
 * Turns run counts and times already worked out elsewhere into rounded English, for one cell or
 * for a whole set; both forms pass their run count through the same rounding, so they agree.
 */
#include "deciding_text.h"

#include <cmath>

#include "figure_text.h"

int deciding_runs_shown(int runs) {
  int step = 1;
  while (runs / step >= 100) step *= 10;
  // Integer division after adding step - 1 rounds up: 147 stops at step 10, and 156 / 10 * 10
  // gives 150. Counts below 100 keep step 1 and stay exact.
  return (runs + step - 1) / step * step;
}

std::string deciding_clause(const RatioCell& cell) {
  if (cell.answer != ANSWER_OPEN) return "";
  if (cell.deciding.runs == 0) return "no count up to " + std::to_string(runs_scan_limit) + " would decide it";
  return "about " + count_text(deciding_runs_shown(cell.deciding.runs), "run", "runs") +
         " of each driver would decide it";
}

std::string some_time_text(double seconds) {
  if (seconds < 90) return "some " + count_text(std::max<int64_t>(1, std::llround(seconds)), "second", "seconds");
  if (seconds < 90 * 60) return "some " + count_text(std::llround(seconds / 60), "minute", "minutes");
  // Dividing by 360 counts tenths of an hour: 9000 seconds give 25, shown as 2.5.
  return "some " + fixed_text(std::round(seconds / 360) / 10, 1) + " hours";
}

std::string deciding_sentence(size_t open, size_t decided, int runs, double seconds) {
  if (open == 0) return "";
  const std::string cells = count_text(static_cast<int64_t>(open), "cell", "cells") + " open: ";
  // A zero in either figure means no count within the scan helps.
  if (decided == 0 || runs == 0)
    return cells + "no count up to " + std::to_string(runs_scan_limit) + " runs of each driver would decide " +
           (open == 1 ? "it." : "any of them.");
  const std::string which = open == 1         ? "it"
                            : decided == open ? (open == 2 ? "both" : "all of them")
                                              : std::to_string(decided) + " of them";
  return cells + "about " + count_text(deciding_runs_shown(runs), "run", "runs") + " of each driver, " +
         some_time_text(seconds) + ", would decide " + which + ".";
}
