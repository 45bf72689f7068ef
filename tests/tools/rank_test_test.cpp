// The exact rank test on series worked out by hand, its normal approximation beyond the exact
// limit, and which run counts can reach the report's bar at all.
#include "rank_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

using Rates = std::vector<int64_t>;

TEST(RankTest, RankTestOnHandWorkedSeries) {
  struct Case {
    const char* what;
    Rates a, b;
    double tail, total;  // p = tail / total, counted by hand over the splits
    int direction;
  };
  const Case cases[] = {
      {"K = 2, a above b: 2 of the 6 splits are that far out", {3, 4}, {1, 2}, 2, 6, 1},
      {"K = 2, interleaved: exactly in the middle", {1, 4}, {2, 3}, 6, 6, 0},
      {"K = 3, a above b", {10, 11, 12}, {7, 8, 9}, 2, 20, 1},
      {"K = 3, b above a", {7, 8, 9}, {10, 11, 12}, 2, 20, -1},
      {"the order of the runs does not matter", {12, 10, 11}, {9, 7, 8}, 2, 20, 1},
      {"K = 3, one overlap: U = 8 of 9, and U = 9, 0, 1", {9, 11, 12}, {7, 8, 10}, 4, 20, 1},
      {"K = 3, medians far apart, one run far below", {2, 100, 101}, {50, 51, 52}, 14, 20, 1},
      {"K = 4, a above b", {5, 6, 7, 8}, {1, 2, 3, 4}, 2, 70, 1},
      {"K = 4, one swap", {4, 6, 7, 8}, {1, 2, 3, 5}, 4, 70, 1},
      {"K = 5, a above b", {6, 7, 8, 9, 10}, {1, 2, 3, 4, 5}, 2, 252, 1},
      {"K = 5, two swaps: U <= 2 or >= 23", {1, 2, 3, 4, 7}, {5, 6, 8, 9, 10}, 8, 252, -1},
      {"K = 6, a above b", {7, 8, 9, 10, 11, 12}, {1, 2, 3, 4, 5, 6}, 2, 924, 1},
      {"K = 7, b above a", {1, 2, 3, 4, 5, 6, 7}, {8, 9, 10, 11, 12, 13, 14}, 2, 3432, -1},
      {"K = 8, a above b", {9, 10, 11, 12, 13, 14, 15, 16}, {1, 2, 3, 4, 5, 6, 7, 8}, 2, 12870, 1},
      {"2 against 5, a above b", {10, 11}, {1, 2, 3, 4, 5}, 2, 21, 1},
      {"3 against 5, a below b", {1, 2, 3}, {4, 5, 6, 7, 8}, 2, 56, -1},
      // Pooled 1 2 2 3: the splits give the doubled statistic 1, 1, 4, 4, 7, 7 about a middle of 4.
      {"a tie across the sides", {2, 3}, {1, 2}, 4, 6, 1},
      // Pooled 7 8 9 9 10 11: only the two 9s can stand in for each other at either end.
      {"a tie at the edge is no clean win", {9, 10, 11}, {7, 8, 9}, 4, 20, 1},
      {"every run equal", {5, 5, 5}, {5, 5, 5}, 20, 20, 0},
      {"single runs: one of two splits always wins", {10}, {1}, 2, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RankTest test = rank_test(c.a, c.b);
    EXPECT_DOUBLE_EQ(test.tail, c.tail);
    EXPECT_DOUBLE_EQ(test.total, c.total);
    EXPECT_EQ(test.direction, c.direction);
  }
}

// Every split of the pooled runs, its statistic counted pair by pair: a second way to the
// same p, to hold the group-by-group counting to it on rates full of ties.
double p_by_every_split(const Rates& a, const Rates& b) {
  Rates pooled = a;
  pooled.insert(pooled.end(), b.begin(), b.end());
  auto statistic = [](const Rates& x, const Rates& y) {
    int64_t s = 0;
    for (int64_t u : x)
      for (int64_t v : y) s += u > v ? 2 : u == v ? 1 : 0;
    return s;
  };
  int64_t middle = static_cast<int64_t>(a.size() * b.size());
  int64_t observed = std::llabs(statistic(a, b) - middle);
  size_t n = pooled.size();
  double far = 0, all = 0;
  for (uint32_t mask = 0; mask < (1u << n); ++mask) {
    if (static_cast<size_t>(__builtin_popcount(mask)) != a.size()) continue;
    Rates x, y;
    for (size_t i = 0; i < n; ++i) (mask >> i & 1 ? x : y).push_back(pooled[i]);
    all += 1;
    far += std::llabs(statistic(x, y) - middle) >= observed ? 1 : 0;
  }
  return far / all;
}

TEST(RankTest, RankTestAgreesWithEverySplitOnTiedRates) {
  std::mt19937 random(7);  // NOLINT(cert-msc51-cpp): a fixed seed, so the simulation repeats
  for (int round = 0; round < 200; ++round) {
    size_t ka = 2 + random() % 7, kb = 2 + random() % 7;
    Rates a, b;
    // Few distinct values, so most cells hold ties, on one side or across both.
    for (size_t i = 0; i < ka; ++i) a.push_back(static_cast<int64_t>(random() % 5));
    for (size_t i = 0; i < kb; ++i) b.push_back(static_cast<int64_t>(random() % 5 + random() % 2));
    RankTest test = rank_test(a, b);
    ASSERT_NEAR(test.tail / test.total, p_by_every_split(a, b), 1e-12) << "round " << round;
  }
}

TEST(RankTest, BeyondTheExactLimitTheNormalApproximationTakesOver) {
  // 60 against 60, a the even numbers 2..120 and b the odd ones: U = 1 + 2 + ... + 60 = 1830
  // about a mean of 1800, variance 60 x 60 x 121 / 12 = 36300; with half a step of continuity,
  // z = 29.5 / sqrt(36300) and p = erfc(z / sqrt 2).
  Rates even, odd;
  for (int64_t i = 1; i <= 60; ++i) even.push_back(2 * i), odd.push_back(2 * i - 1);
  ASSERT_GT(even.size() + odd.size(), rank_exact_limit);
  RankTest test = rank_test(even, odd, 2);
  EXPECT_NEAR(test.tail / test.total, 0.8769515201868247, 1e-12);
  EXPECT_EQ(test.direction, 1);
  EXPECT_DOUBLE_EQ(test.size[1], 0.05);

  Rates low(60), high(60);
  for (int64_t i = 0; i < 60; ++i) low[i] = i, high[i] = 1000 + i;
  test = rank_test(low, high);
  EXPECT_NEAR(test.tail / test.total, 3.55657097498482e-21, 1e-32);
  EXPECT_EQ(test.direction, -1);

  // Every run tied: no spread at all, so nothing to tell apart.
  test = rank_test(Rates(60, 7), Rates(70, 7));
  EXPECT_EQ(test.tail / test.total, 1);
  EXPECT_EQ(test.direction, 0);
}

TEST(RankTest, SizeIsTheShareOfSplitsThatReachTheBar) {
  // 5 against 5: the two-sided p of U <= 0, 1, 2, 3, 4 is 2, 4, 8, 14, 24 in 252.
  RankTest test = rank_test({1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, 10);
  ASSERT_EQ(test.size.size(), 10u);
  EXPECT_DOUBLE_EQ(test.size[0], 24.0 / 252);  // p <= 0.1
  EXPECT_DOUBLE_EQ(test.size[1], 8.0 / 252);   // p <= 0.05
  EXPECT_DOUBLE_EQ(test.size[9], 2.0 / 252);   // p <= 0.01
}

TEST(RankTest, ReachableOnlyWhereTheMostExtremeSplitMeetsTheBar) {
  struct Case {
    size_t ka, kb, r;
    bool reachable;
  };
  const Case cases[] = {
      {1, 1, 1, false}, {2, 2, 1, false},  {2, 3, 1, false},  {2, 5, 1, true},   // 2 / 21 < 0.1
      {3, 3, 1, true},  {3, 3, 2, false},  {4, 4, 3, true},   {4, 4, 4, false},  // 2 / 70 = 0.029
      {5, 5, 10, true}, {5, 5, 12, true},  {5, 5, 13, false}, {6, 6, 20, true},  // 2 / 252 = 0.0079
      {6, 6, 46, true}, {6, 6, 47, false}, {7, 7, 171, true}, {7, 7, 172, false}, {0, 5, 1, false}, {5, 0, 1, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rank_reachable(c.ka, c.kb, c.r), c.reachable) << c.ka << " against " << c.kb << ", r = " << c.r;
}

}  // namespace
