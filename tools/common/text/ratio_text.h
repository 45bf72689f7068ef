// The words of ratio_rule.h's answers, in one place for the report's lines, its exports and
// its page, and for tv2runs as it goes.
#pragma once

#include <string>

#include "ratio_rule.h"

// The answer as a word for the exports: "faster", "slower", "same", "open", "nothing".
const char* answer_name(Answer answer);

// The interval with three decimals, "0.700 to 1.310"; "-" where no look bounded it.
std::string interval_text(const RatioCell& cell);

// The answer and its interval, as a line of the report gives them after the ratio. subject
// names a (for "tm2 faster"); "" for a baseline's "faster". For example
//   "tm2 faster (1.210 to 1.350)"            "the same within 5% (0.981 to 1.034)"
//   "faster by more than 5% (1.083 to 1.204)" (a minimum change of 5%)
//   "not decided: 0.700 to 1.310"            "not decided: too few runs for an interval"
//   "nothing to compare"
// A decided answer keeps its interval in brackets, so that a reason may follow it after ": ".
std::string answer_text(const RatioCell& cell, const std::string& subject, int margin_percent);

// The line under the answers: what the report's intervals and answers stand on for the run
// counts at hand, or, where no look bounded any cell, which runs would do. "" when nothing
// was compared.
std::string family_text(const RatioFamily& family, const LookPlan& plan);

// What tv2runs says after a look: "look 3 of 9, after 10 runs of each driver: 4 of 10 cells
// still open (5 different, 1 the same within 5%)".
std::string look_text(const RatioFamily& family, const LookPlan& plan);
