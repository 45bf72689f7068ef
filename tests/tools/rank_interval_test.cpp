// The rank interval of a ratio: its sizes against every split counted out, its ends as the
// rank test's inversion, and its coverage of a true factor on skewed, two-humped and tied
// rates.
#include "rank_interval.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cmath>
#include <random>

#include "rank_test.h"

namespace {

using Rates = std::vector<int64_t>;

// 2 x the share of the C(ka + kb, ka) splits of 1..ka+kb in which at most depth - 1 pairs
// have a's run above b's: every split counted.
double size_by_every_split(size_t ka, size_t kb, size_t depth) {
  const size_t n = ka + kb;
  double low = 0, all = 0;
  for (uint32_t mask = 0; mask < (1u << n); ++mask) {
    if (static_cast<size_t>(__builtin_popcount(mask)) != ka) continue;
    size_t pairs = 0, b_below = 0;
    for (size_t i = 0; i < n; ++i) {  // i in rank order: an a above every b before it
      if (mask >> i & 1)
        pairs += b_below;
      else
        ++b_below;
    }
    all += 1;
    low += pairs + 1 <= depth ? 1 : 0;
  }
  return std::min(1.0, 2 * low / all);
}

TEST(RankInterval, SizesAreTwiceTheShareOfSplitsAsFarOut) {
  for (size_t ka = 1; ka <= 7; ++ka)
    for (size_t kb = 1; kb <= 7; ++kb)
      for (size_t depth = 0; depth <= (ka * kb + 1) / 2; ++depth)
        ASSERT_NEAR(interval_size(ka, kb, depth), size_by_every_split(ka, kb, depth), 1e-12)
            << ka << " against " << kb << ", depth " << depth;
  // By hand: 6 against 6, U = 0, 1, 2 in 1, 1, 2 of 924 splits.
  EXPECT_DOUBLE_EQ(interval_size(6, 6, 1), 2.0 / 924);
  EXPECT_DOUBLE_EQ(interval_size(6, 6, 3), 8.0 / 924);
  EXPECT_EQ(interval_size(6, 0, 1), 0);
}

long peak_kb() {
  rusage usage = {};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// One run against many, within the exact pairs: U is then even over 0 .. kb, and the table
// that gives it is small whichever side has the one run.
TEST(RankInterval, OneRunAgainstManyTakesLittleMemory) {
  const long before = peak_kb();
  for (const auto& [ka, kb] : {std::pair<size_t, size_t>{1, 9999}, {9998, 1}}) {
    ASSERT_LE(ka * kb, interval_exact_pairs);
    const double many = static_cast<double>(std::max(ka, kb));
    for (size_t depth : {size_t{1}, size_t{2}, size_t{250}, size_t{4999}})
      EXPECT_NEAR(interval_size(ka, kb, depth), 2 * static_cast<double>(depth) / (many + 1), 1e-12)
          << ka << " against " << kb << ", depth " << depth;
    double size = 0;
    EXPECT_EQ(interval_depth(ka, kb, 0.05, &size), static_cast<size_t>(0.025 * (many + 1)));
  }
  // The table the other way round holds 10000 rows of 5000 figures, twice: 800 MB.
  EXPECT_LT(peak_kb() - before, 64L * 1024) << "kB more at the peak";
}

TEST(RankInterval, TheDepthIsTheDeepestWithinTheBudget) {
  struct Case {
    size_t ka, kb;
    double budget;
    size_t depth;
    double size;
  };
  const Case cases[] = {
      {6, 6, 0.01, 3, 8.0 / 924},       // 8 / 924 = 0.0087; 14 / 924 = 0.015 is beyond
      {6, 6, 8.0 / 924, 3, 8.0 / 924},  // exactly at the budget
      // Exactly at the budget too, where the table's sum of products rounds above 4 / 35.
      {4, 3, 4.0 / 35, 2, 4.0 / 35},
      {3, 4, 4.0 / 35, 2, 4.0 / 35},
      {6, 6, 0.002, 0, 0},  // 2 / 924 = 0.00216 is beyond: unbounded
      {3, 3, 0.1, 1, 0.1},  // 2 / 20, the budget itself
      {5, 5, 0.01, 1, 2.0 / 252},
      {4, 6, 1, 12, size_by_every_split(4, 6, 12)},  // the whole budget: the middle, 12 of 24 pairs
  };
  for (const Case& c : cases) {
    double size = -1;
    EXPECT_EQ(interval_depth(c.ka, c.kb, c.budget, &size), c.depth) << c.ka << " against " << c.kb << ", " << c.budget;
    EXPECT_NEAR(size, c.size, 1e-15);
  }
}

TEST(RankInterval, BeyondTheExactPairsTheNormalApproximationErrsOnTheSafeSide) {
  ASSERT_LE(100u * 100u, interval_exact_pairs);
  ASSERT_GT(100u * 101u, interval_exact_pairs);
  // The count's tails are lighter than the normal's, so the approximation's sizes are the
  // larger (its intervals the wider), yet near: against the exact sizes of one run fewer,
  // at the same distance from the middle (5000 and 5050 pairs).
  for (size_t depth : {3000, 3500, 4000, 4500}) {
    const double exact = interval_size(100, 100, depth), normal = interval_size(100, 101, depth + 50);
    EXPECT_GE(normal, exact) << depth;
    EXPECT_LE(normal, 2 * exact) << depth;
  }
  double size = 0;
  const size_t depth = interval_depth(100, 101, 0.01, &size);
  EXPECT_LE(size, 0.01);
  EXPECT_GT(interval_size(100, 101, depth + 1), 0.01);
}

TEST(RankInterval, EndsAreThePairwiseRatiosAtTheDepth) {
  // Ratios 4/1 4/2 2/1 2/2 3/1 3/2 in order: 1, 1.5, 2, 2, 3, 4.
  const Rates a = {4, 2, 3}, b = {1, 2};
  struct Case {
    size_t depth;
    double low, high;
  };
  for (const Case& c : {Case{1, 1, 4}, Case{2, 1.5, 3}, Case{3, 2, 2}}) {
    RatioInterval interval = ratio_interval(a, b, c.depth);
    EXPECT_DOUBLE_EQ(interval.low, c.low) << c.depth;
    EXPECT_DOUBLE_EQ(interval.high, c.high) << c.depth;
    EXPECT_DOUBLE_EQ(interval.estimate, 2);
  }
  RatioInterval unbounded = ratio_interval(a, b, 0);
  EXPECT_EQ(unbounded.low, 0);
  EXPECT_TRUE(std::isinf(unbounded.high));
  EXPECT_DOUBLE_EQ(ratio_interval({9, 1}, {3}, 1).estimate, 1);  // 1/3 and 3: their geometric mean
}

// Without ties, the interval leaves 1 out exactly where the rank test's p is within the
// interval's size: the interval is the test turned inside out.
TEST(RankInterval, LeavesOneOutWhereTheRankTestRejects) {
  std::mt19937 random(11);  // NOLINT(cert-msc51-cpp): a fixed seed, so the cases repeat
  int excluded = 0;
  for (int round = 0; round < 400; ++round) {
    const size_t ka = 2 + random() % 8, kb = 2 + random() % 8;
    Rates a, b;
    // Distinct rates on both sides, a shifted up now and then.
    std::vector<int64_t> pool;
    for (size_t i = 0; i < ka + kb; ++i) pool.push_back(1000 + 7 * static_cast<int64_t>(i));
    std::shuffle(pool.begin(), pool.end(), random);
    const int64_t shift = round % 3 == 0 ? 40 : 0;
    for (size_t i = 0; i < ka; ++i) a.push_back(pool[i] + shift);
    for (size_t i = 0; i < kb; ++i) b.push_back(pool[ka + i]);
    for (size_t depth = 1; depth <= (ka * kb + 1) / 2; ++depth) {
      RatioInterval interval = ratio_interval(a, b, depth);
      const bool out = interval.low > 1 || interval.high < 1;
      RankTest test = rank_test(a, b);
      const bool rejects = test.tail / test.total <= interval_size(ka, kb, depth) * (1 + 1e-12);
      ASSERT_EQ(out, rejects) << "round " << round << ", depth " << depth;
      excluded += out ? 1 : 0;
    }
  }
  EXPECT_GT(excluded, 100);  // both outcomes were met
}

// Each side's runs a factor apart, from distributions as the series meet them: the interval
// misses the factor at most as often as its size says.
TEST(RankInterval, HoldsTheTrueFactorAsOftenAsItsSizeSays) {
  struct Case {
    const char* what;
    double (*draw)(std::mt19937_64&);
  };
  const Case cases[] = {
      {"skewed", [](std::mt19937_64& r) { return std::lognormal_distribution<double>(0, 0.4)(r); }},
      {"two-humped, a factor of five apart",
       [](std::mt19937_64& r) { return (r() % 3 == 0 ? 5.0 : 1.0) * std::normal_distribution<double>(1, 0.05)(r); }},
      // Whole numbers from a few values: most pairs of samples hold ties.
      {"tied", [](std::mt19937_64& r) { return static_cast<double>(1 + r() % 4); }},
  };
  std::mt19937_64 random(2027);  // NOLINT(cert-msc51-cpp): a fixed seed, so the simulation repeats
  constexpr int trials = 4000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (auto [ka, kb] : {std::pair<size_t, size_t>{8, 8}, {12, 6}}) {
      double size = 0;
      const size_t depth = interval_depth(ka, kb, 0.05, &size);
      ASSERT_GT(depth, 0u);
      int missed = 0;
      for (int t = 0; t < trials; ++t) {
        Rates a, b;
        // The factor 3 is exact on whole numbers: a is 3 times a draw of b's distribution.
        for (size_t i = 0; i < ka; ++i) a.push_back(3 * std::llround(1e6 * c.draw(random)));
        for (size_t i = 0; i < kb; ++i) b.push_back(std::llround(1e6 * c.draw(random)));
        RatioInterval interval = ratio_interval(a, b, depth);
        missed += interval.low > 3 || interval.high < 3 ? 1 : 0;
      }
      // Three standard errors above the size.
      EXPECT_LE(missed, trials * size + 3 * std::sqrt(trials * size)) << ka << " against " << kb;
    }
  }
}

}  // namespace
