// The verdict rule: the exact rank test on series worked out by hand, Holm's correction across
// a report's comparisons, and what chance alone and a real difference give over many reports.
#include "verdict_rule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

using Rates = std::vector<int64_t>;

TEST(VerdictRule, RankTestOnHandWorkedSeries) {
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

TEST(VerdictRule, RankTestAgreesWithEverySplitOnTiedRates) {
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

TEST(VerdictRule, BeyondTheExactLimitTheNormalApproximationTakesOver) {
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

TEST(VerdictRule, SizeIsTheShareOfSplitsThatReachTheBar) {
  // 5 against 5: the two-sided p of U <= 0, 1, 2, 3, 4 is 2, 4, 8, 14, 24 in 252.
  RankTest test = rank_test({1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, 10);
  ASSERT_EQ(test.size.size(), 10u);
  EXPECT_DOUBLE_EQ(test.size[0], 24.0 / 252);  // p <= 0.1
  EXPECT_DOUBLE_EQ(test.size[1], 8.0 / 252);   // p <= 0.05
  EXPECT_DOUBLE_EQ(test.size[9], 2.0 / 252);   // p <= 0.01
}

TEST(VerdictRule, ReachableOnlyWhereTheMostExtremeSplitMeetsTheBar) {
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

Rates runs_from(int64_t first, size_t count) {
  Rates rates;
  for (size_t i = 0; i < count; ++i) rates.push_back(first + static_cast<int64_t>(i));
  return rates;
}

// count comparisons of k runs each, a's runs all above b's.
std::vector<Comparison> separated(size_t count, size_t k) {
  Comparison c;
  c.a = runs_from(2000, k);
  c.b = runs_from(1000, k);
  c.n = 100;
  return std::vector<Comparison>(count, c);
}

std::vector<Verdict> verdicts_of(const std::vector<Comparison>& comparisons) {
  std::vector<Verdict> verdicts;
  for (const Comparison& c : comparisons) verdicts.push_back(c.verdict);
  return verdicts;
}

TEST(VerdictRule, EnoughRunsCallEveryClearCellOfTheReport) {
  struct Case {
    size_t cells, k;
    size_t counted;
    double chance;  // the first step's size summed over the family
  };
  const Case cases[] = {
      {1, 3, 1, 2.0 / 20},        // p = 0.1 meets 0.1 itself
      {10, 5, 10, 20.0 / 252},    // 2 / 252 against 0.01
      {12, 5, 12, 24.0 / 252},    // against 0.0083
      {20, 6, 20, 80.0 / 924},    // 2 / 924 and 4 / 924 against 0.005
      {68, 7, 68, 272.0 / 3432},  // 2 / 3432 and 4 / 3432 against 0.00147
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.cells) + " cells of K = " + std::to_string(c.k));
    std::vector<Comparison> comparisons = separated(c.cells, c.k);
    VerdictFamily family = verdicts_decide(comparisons);
    EXPECT_EQ(family.tested, c.cells);
    EXPECT_EQ(family.counted, c.counted);
    EXPECT_NEAR(family.chance, c.chance, 1e-12);
    EXPECT_LE(family.chance, 0.1 + 1e-12);
    EXPECT_EQ(verdicts_of(comparisons), std::vector<Verdict>(c.cells, VERDICT_FASTER));
    EXPECT_EQ(family.runs_needed, 0);
  }
}

TEST(VerdictRule, TooFewRunsGiveNoVerdictAndSayWhatWouldDo) {
  struct Case {
    size_t cells, k;
    int runs_needed;
  };
  const Case cases[] = {
      {1, 2, 3},  {2, 3, 4},  {3, 3, 4},  {10, 3, 5}, {10, 4, 5},
      {13, 5, 6}, {20, 3, 6}, {20, 5, 6}, {47, 6, 7}, {68, 3, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.cells) + " cells of K = " + std::to_string(c.k));
    std::vector<Comparison> comparisons = separated(c.cells, c.k);
    VerdictFamily family = verdicts_decide(comparisons);
    EXPECT_EQ(family.tested, c.cells);
    EXPECT_EQ(family.counted, 0u);
    EXPECT_EQ(family.chance, 0);
    EXPECT_EQ(verdicts_of(comparisons), std::vector<Verdict>(c.cells, VERDICT_NONE));
    EXPECT_EQ(family.runs_needed, c.runs_needed);
    EXPECT_EQ(family.cells_needed, c.cells);
    // And that many runs would do: every cell called.
    std::vector<Comparison> more = separated(c.cells, static_cast<size_t>(c.runs_needed));
    EXPECT_EQ(verdicts_decide(more).counted, c.cells);
  }
}

TEST(VerdictRule, HolmStepsDownFromTheSmallestP) {
  Comparison clear, one_swap, flat;
  clear.a = {5, 6, 7, 8}, clear.b = {1, 2, 3, 4};        // p = 2 / 70 = 0.029
  one_swap.a = {4, 6, 7, 8}, one_swap.b = {1, 2, 3, 5};  // p = 4 / 70 = 0.057
  flat.a = {1, 4, 5, 8}, flat.b = {2, 3, 6, 7};          // p = 1
  for (Comparison* c : {&clear, &one_swap, &flat}) c->n = 100;
  struct Case {
    const char* what;
    std::vector<Comparison> comparisons;
    std::vector<Verdict> verdicts;
  };
  const Case cases[] = {
      // 0.029 <= 0.1 / 2, then 0.057 <= 0.1 / 1: both, where 0.1 / 2 for each would call one.
      {"the second step meets a wider bar", {one_swap, clear}, {VERDICT_FASTER, VERDICT_FASTER}},
      // 0.057 > 0.1 / 2: the first step fails and ends the calls.
      {"a failed first step ends them", {one_swap, one_swap}, {VERDICT_NONE, VERDICT_NONE}},
      // 0.029 <= 0.1 / 3, 0.057 > 0.1 / 2: only the clear one.
      {"the steps end at the first miss", {flat, one_swap, clear}, {VERDICT_NONE, VERDICT_NONE, VERDICT_FASTER}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Comparison> comparisons = c.comparisons;
    verdicts_decide(comparisons);
    EXPECT_EQ(verdicts_of(comparisons), c.verdicts);
  }
  std::vector<Comparison> slower = {clear};
  std::swap(slower[0].a, slower[0].b);
  verdicts_decide(slower);
  EXPECT_EQ(slower[0].verdict, VERDICT_SLOWER);
  EXPECT_DOUBLE_EQ(slower[0].p, 2.0 / 70);
}

TEST(VerdictRule, FailedRunsAndEmptyPassesAreLeftOut) {
  Comparison failed_on_a;  // 3 of a's 4 runs measured: 3 against 4, p = 2 / 35
  failed_on_a.a = {10, 0, 12, 11};
  failed_on_a.b = {1, 2, 3, 4};
  failed_on_a.n = 1000;
  Comparison all_failed;
  all_failed.a = {0, 0, 0};
  all_failed.b = {1, 2, 3};
  all_failed.n = 1000;
  Comparison empty_pass;  // a pass of 0 iterations: every rate 0 is measured, and there is no ratio
  empty_pass.a = {0, 0, 0};
  empty_pass.b = {0, 0, 0};
  empty_pass.n = 0;
  std::vector<Comparison> comparisons = {failed_on_a, all_failed, empty_pass};
  VerdictFamily family = verdicts_decide(comparisons);
  EXPECT_EQ(family.tested, 1u);
  EXPECT_EQ(family.counted, 1u);
  EXPECT_DOUBLE_EQ(comparisons[0].p, 2.0 / 35);
  EXPECT_EQ(verdicts_of(comparisons), (std::vector<Verdict>{VERDICT_FASTER, VERDICT_NONE, VERDICT_NONE}));
  EXPECT_FALSE(comparisons[1].tested);
  EXPECT_FALSE(comparisons[2].tested);

  // The same cell with one more failed run is 2 against 4: at best 2 / 15, never a verdict.
  comparisons[0].a = {10, 0, 0, 11};
  family = verdicts_decide(comparisons);
  EXPECT_EQ(family.counted, 0u);
  EXPECT_EQ(comparisons[0].verdict, VERDICT_NONE);
  EXPECT_EQ(family.runs_needed, 3);  // 3 against 3 would meet 0.1
}

TEST(VerdictRule, CellsThatCanNeverReachDoNotLowerTheBarOfTheOthers) {
  // Ten clear cells of K = 5, and 24 against a baseline of 3 runs: 5 against 3 gives at best
  // 2 / 56 = 0.036, above 0.1 / 10, so those 24 can never be called and stay out of the family.
  std::vector<Comparison> comparisons = separated(10, 5);
  for (int i = 0; i < 24; ++i) {
    Comparison c;
    c.a = runs_from(2000, 5);
    c.b = runs_from(1000, 3);
    c.n = 100;
    c.b_fixed = true;
    comparisons.push_back(c);
  }
  VerdictFamily family = verdicts_decide(comparisons);
  EXPECT_EQ(family.tested, 34u);
  EXPECT_EQ(family.counted, 10u);
  for (size_t i = 0; i < comparisons.size(); ++i) {
    EXPECT_EQ(comparisons[i].counted, i < 10) << i;
    EXPECT_EQ(comparisons[i].verdict, i < 10 ? VERDICT_FASTER : VERDICT_NONE) << i;
  }

  // Against that baseline alone, one run now: K now must grow until C(K + 3, 3) >= 20 x 24.
  std::vector<Comparison> baseline_only(comparisons.begin() + 10, comparisons.end());
  for (Comparison& c : baseline_only) c.a = {2000};
  family = verdicts_decide(baseline_only);
  EXPECT_EQ(family.counted, 0u);
  EXPECT_EQ(family.runs_needed, 13);  // C(16, 3) = 560; C(15, 3) = 455
  EXPECT_EQ(family.cells_needed, 24u);

  // Against single baseline runs, K + 1 >= 20 x 68 would take 1359 runs: past what is looked at.
  std::vector<Comparison> single(68, baseline_only[0]);
  for (Comparison& c : single) c.b = {1000};
  family = verdicts_decide(single);
  EXPECT_EQ(family.counted, 0u);
  EXPECT_EQ(family.runs_needed, 0);
  single.resize(49);  // 20 x 49 - 1 = 979
  EXPECT_EQ(verdicts_decide(single).runs_needed, 979);
}

TEST(VerdictRule, AMinimumChangeBetweenTheMediansHoldsBackSmallOnes) {
  struct Case {
    int64_t median;  // a's five runs about it, every one beyond b's 998..1002, median 1000
    int min_change_percent;
    Verdict verdict;
  };
  const Case cases[] = {
      {1030, 5, VERDICT_NONE}, {1049, 5, VERDICT_NONE},  {1050, 5, VERDICT_FASTER}, {960, 5, VERDICT_NONE},
      {951, 5, VERDICT_NONE},  {950, 5, VERDICT_SLOWER}, {1030, 0, VERDICT_FASTER}, {970, 0, VERDICT_SLOWER},
  };
  for (const Case& c : cases) {
    Comparison comparison;
    comparison.a = runs_from(c.median - 2, 5);
    comparison.b = runs_from(998, 5);
    comparison.n = 100;
    comparison.min_change_percent = c.min_change_percent;
    std::vector<Comparison> one = {comparison};
    verdicts_decide(one);
    EXPECT_DOUBLE_EQ(one[0].p, 2.0 / 252);
    EXPECT_EQ(one[0].verdict, c.verdict) << c.median << " against 1000, at least " << c.min_change_percent << "%";
  }
}

// 1000 reports of cells whose two sides draw their rates from one distribution, and the same
// reports with one cell twice as fast on a with a 10% spread on each side, at the smallest K
// for which the report's cells allow verdicts at all.
TEST(VerdictRule, ChanceAloneRarelyGivesAnyVerdictAndARealDifferenceIsCalled) {
  struct Case {
    size_t cells;
    size_t smallest_k;
  };
  const Case cases[] = {{10, 5}, {20, 6}};
  std::mt19937_64 random(20261222);  // NOLINT(cert-msc51-cpp): a fixed seed, so the simulation repeats
  std::lognormal_distribution<double> machine(std::log(2.5e6), 0.4);
  std::normal_distribution<double> spread(1.0, 0.1);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.cells) + " cells");
    size_t k = 1;
    while (!rank_reachable(k, k, c.cells)) ++k;
    ASSERT_EQ(k, c.smallest_k);
    auto draw = [&](auto& distribution, double scale) {
      Rates rates;
      for (size_t i = 0; i < k; ++i) rates.push_back(std::max<int64_t>(1, std::llround(scale * distribution(random))));
      return rates;
    };
    int any_verdict = 0, called = 0, called_wrong = 0, fewer_runs_any = 0;
    for (int report = 0; report < 1000; ++report) {
      std::vector<Comparison> comparisons(c.cells);
      for (Comparison& cell : comparisons) {
        cell.a = draw(machine, 1);
        cell.b = draw(machine, 1);
        cell.n = 1000000;
      }
      VerdictFamily family = verdicts_decide(comparisons);
      ASSERT_EQ(family.counted, c.cells);
      ASSERT_LE(family.chance, 0.1);
      bool any = false;
      for (const Comparison& cell : comparisons) any = any || cell.verdict != VERDICT_NONE;
      any_verdict += any ? 1 : 0;

      // One run fewer on each side, and no verdict is possible at all.
      std::vector<Comparison> fewer = comparisons;
      for (Comparison& cell : fewer) cell.a.pop_back(), cell.b.pop_back();
      VerdictFamily fewer_family = verdicts_decide(fewer);
      fewer_runs_any += fewer_family.counted > 0 ? 1 : 0;

      comparisons[0].a = draw(spread, 5e6);
      comparisons[0].b = draw(spread, 2.5e6);
      verdicts_decide(comparisons);
      called += comparisons[0].verdict == VERDICT_FASTER ? 1 : 0;
      called_wrong += comparisons[0].verdict == VERDICT_SLOWER ? 1 : 0;
    }
    EXPECT_LE(any_verdict, 100);
    EXPECT_GE(called, 900);
    EXPECT_EQ(called_wrong, 0);
    EXPECT_EQ(fewer_runs_any, 0);
  }
}

}  // namespace
