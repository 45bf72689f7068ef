// Verdicts that hold across a whole report. Each comparison gets an exact two-sided rank-sum
// test of its two sides' runs; Holm's step-down correction then runs across every comparison
// the report prints, so that where nothing differs, chance alone gives some faster or slower
// anywhere in the report at most 1 time in verdict_odds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "series_stats.h"

enum Verdict {
  VERDICT_NONE,    // no clear difference
  VERDICT_FASTER,  // a called faster than b
  VERDICT_SLOWER,  // a called slower than b
};

// The bar across a whole report: 1 in 10.
constexpr int verdict_odds = 10;

// Up to this many runs on both sides together, the test enumerates every split of the pooled
// runs exactly; beyond it (far more than a series runs) the normal approximation of the same
// statistic with its tie correction keeps a report quick on any input.
constexpr size_t rank_exact_limit = 100;

// The two-sided rank-sum test of a against b, higher being faster. When nothing differs,
// every split of the pooled runs into a's count and b's is equally likely; tied runs share
// their middle rank. p is the share of splits whose rank sum lies at least as far from its
// mean as the observed one.
struct RankTest {
  double tail = 1;    // splits at least as far out as the observed one
  double total = 1;   // every split, C(ka + kb, ka); p = tail / total
  int direction = 0;  // +1 when a ranks above b, -1 below, 0 exactly in the middle
  // The chance, when nothing differs, that the test gives p <= 1 / (verdict_odds x r), for
  // r = 1, 2, ...: the share of splits that far out. Filled up to the r asked for.
  std::vector<double> size;
};
RankTest rank_test(const std::vector<int64_t>& a, const std::vector<int64_t>& b, size_t sizes_up_to = 0);

// C(n, k) in floating point, exact while below 2^53.
double binomial(int64_t n, int64_t k);

// Whether ka runs against kb can give p <= 1 / (verdict_odds x r) at all: the most extreme
// split, one of two of C(ka + kb, ka), must reach it.
bool rank_reachable(size_t ka, size_t kb, size_t r);

// The most runs of each driver that verdicts_decide considers when it says what would do.
constexpr size_t runs_scan_limit = 1000;

// Two sides of one cell to compare, and the verdict the report gives them.
struct Comparison {
  std::vector<int64_t> a, b;   // every run's rate on each side, 0 for a failed run
  int32_t n = 0;               // the pass's iterations: in a pass of 0, a rate of 0 is measured
  int min_change_percent = 0;  // a verdict also needs the medians this many percent apart
  bool b_fixed = false;        // b cannot be run again (a baseline): what K would do keeps its count
  // Set by verdicts_decide:
  bool tested = false;   // both sides measured something above 0
  bool counted = false;  // in the report's family: its run counts can reach the bar
  double p = 1;
  Verdict verdict = VERDICT_NONE;
};

// What the verdicts of one report stand on.
struct VerdictFamily {
  size_t tested = 0;   // comparisons with something to compare
  size_t counted = 0;  // the family: those of them whose run counts can reach the bar
  // If nothing differed anywhere, the most that chance alone gives any verdict (at most
  // 1 / verdict_odds).
  double chance = 0;
  // When no comparison is counted: the smallest number of runs of each driver, up to
  // runs_scan_limit, that would let some reach the bar, with the family's size then; 0 when
  // nothing is tested or no number up to the limit would do.
  int runs_needed = 0;
  size_t cells_needed = 0;
};

// Decides every comparison together. The family is the comparisons whose run counts can reach
// the bar for the family's own size (the smallest size k for which at most k of them can
// reach 1 / (verdict_odds x k)): a cell with too few runs to ever get a verdict does not
// lower the bar of the others. Within the family, Holm's step-down: the i-th smallest p of r
// must be at most 1 / (verdict_odds x (r - i + 1)), and the first that is not ends the calls.
// A called comparison gets a verdict when the medians agree in direction and are at least
// min_change_percent apart.
VerdictFamily verdicts_decide(std::vector<Comparison>& comparisons);
