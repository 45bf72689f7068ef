// The exact two-sided rank-sum test of two sides' runs, for the tests: the intervals of ratios
// (rank_interval.h) invert it, and must leave 1 out exactly where it rejects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "rank_interval.h"
#include "ratio_rule.h"

// The bar of ratio_rule.h, as the test's sizes count it.
constexpr int verdict_odds = ratio_odds;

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

// Whether ka runs against kb can give p <= 1 / (verdict_odds x r) at all: the most extreme
// split, one of two of C(ka + kb, ka), must reach it.
bool rank_reachable(size_t ka, size_t kb, size_t r);
