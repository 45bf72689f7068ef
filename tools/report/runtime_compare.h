// The runtimes side by side: per thread count, tm2 over tm1 and whether either is faster.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "series_cells.h"
#include "series_stats.h"
#include "verdict_rule.h"

// "<subject> faster", "<subject> slower" or "no clear difference"; with no subject,
// "faster" or "slower".
std::string verdict_words(Verdict verdict, const std::string& subject);

// A decided comparison as "<ratio>, <verdict>". With verdicts false (the report can give none),
// the ratio alone; for one whose runs are too few to be counted, "<ratio>, too few runs for a
// verdict"; "-, nothing to compare" when either side has no run that measured something.
std::string compare_text(const Comparison& decided, bool verdicts, const std::string& subject);

// tm2 against tm1 per parallel run of the pass, in list order; none unless both variants are
// present.
std::vector<Comparison> runtime_comparisons(const SeriesPass& pass, const Series& series);

// One state's pass for the tm2/tm1 lines.
struct RuntimeLinesState {
  std::string label;  // "" for a state alone; "shared", "private" side by side
  const Series* series = nullptr;
  std::span<const Comparison> decided;  // the pass's tm2/tm1 comparisons as decided; empty: none
  std::vector<std::string> reasons;     // per parallel run, the clause after a verdict; "" for none
};

// A heading, then per thread count, for every state with comparisons, tm2 / tm1 of the medians
// and the verdict as decided: a line of a labelled state reads "- 4 threads, private: ...", and
// a verdict of faster or slower is followed by ": <reason>" where the state has one for the run.
// With verdicts false the report can give none and the lines hold the ratios alone. "" when no
// state has comparisons.
std::string runtime_lines(const std::vector<RuntimeLinesState>& states, bool verdicts);
