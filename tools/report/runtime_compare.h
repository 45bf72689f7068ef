// The runtimes side by side: per thread count, tm2 over tm1 and whether either is faster.
#pragma once

#include <string>

#include "series_cells.h"
#include "series_stats.h"

// "<subject> faster", "<subject> slower" or "no clear difference"; with no subject,
// "faster" or "slower".
std::string verdict_words(Verdict verdict, const std::string& subject);

// a / b with three decimals; "-" when either is 0.
std::string ratio_text(double a, double b);

// a against b: the ratio of the medians of the runs that measured something ("-" when
// either side has none) and the verdict. Every verdict of the report is decided here.
struct Comparison {
  std::string ratio;
  Verdict verdict = VERDICT_NONE;
};
Comparison cells_compare(const std::vector<int64_t>& a, const std::vector<int64_t>& b, int32_t n);

// "<ratio>, <verdict>", or "-, nothing to compare".
std::string comparison_text(const Comparison& comparison, const std::string& subject);

// a against b as comparison_text of cells_compare.
std::string compare_text(const std::vector<int64_t>& a, const std::vector<int64_t>& b, int32_t n,
                         const std::string& subject);

// One line per parallel run of the pass: tm2 / tm1 of the medians and the verdict.
// "" unless both variants are present.
std::string runtime_lines(const SeriesPass& pass, const Series& series);

// One state's pass for the tm2/tm1 lines.
struct RuntimeLinesState {
  std::string label;                 // "" for a state alone; "shared", "private" side by side
  const SeriesPass* pass = nullptr;  // null: this state has no such pass
  const Series* series = nullptr;
  std::vector<std::string> reasons;  // per parallel run, the clause after a verdict; "" for none
};

// The same lines for every state, the states of a thread count together: a line of a
// labelled state reads "- 4 threads, private: ...", and a verdict of faster or slower is
// followed by ": <reason>" where the state has one for the run. "" unless some state has
// both variants in its pass.
std::string runtime_lines(const std::vector<RuntimeLinesState>& states);
