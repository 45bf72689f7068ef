// The statistics of a series, case by case.
#include "series_stats.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Rates = std::vector<int64_t>;

TEST(SeriesStats, MedianAndRange) {
  struct Case {
    const char* what;
    Rates values;
    double median;
    int64_t min, max;
  };
  const Case cases[] = {
      {"one run", {7}, 7, 7, 7},
      {"odd K: the middle one, whatever the order", {30, 10, 20}, 20, 10, 30},
      {"odd K with a far outlier", {5, 1000000, 6, 4, 7}, 6, 4, 1000000},
      {"even K: the mean of the two middle ones", {40, 10, 30, 20}, 25, 10, 40},
      {"even K, half way between whole numbers", {3, 2}, 2.5, 2, 3},
      {"ties", {9, 9, 1, 9}, 9, 1, 9},
      {"rates near the top of the range", {4000000000000, 4000000000002}, 4000000000001, 4000000000000, 4000000000002},
      {"none", {}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_DOUBLE_EQ(stats_median(c.values), c.median);
    RateRange range = stats_range(c.values);
    EXPECT_EQ(range.min, c.min);
    EXPECT_EQ(range.max, c.max);
  }
}

TEST(SeriesStats, NoisyAboveTwentyFivePercent) {
  struct Case {
    int64_t min, max;
    bool noisy;
  };
  const Case cases[] = {
      {100, 100, false},
      {100, 124, false},
      {100, 125, false},  // exactly 25% is not more than 25%
      {100, 126, true},
      {4, 5, false},
      {4, 6, true},
      {2210334, 8012770, true},
      {2000000, 2500000, false},
      {2000000, 2500001, true},
      {0, 0, false},  // a pass of 0 iterations
      // Where 4 x max or 5 x min would not fit in 64 bits.
      {INT64_MAX / 2, INT64_MAX, true},
      {INT64_MAX - 1, INT64_MAX, false},
      {0, INT64_MAX, true},
      {INT64_MAX / 5 * 4, INT64_MAX / 5 * 5, false},
      {INT64_MAX / 5 * 4, INT64_MAX / 5 * 5 + 1, true},
  };
  for (const Case& c : cases) EXPECT_EQ(stats_noisy({c.min, c.max}), c.noisy) << c.min << "-" << c.max;
}

TEST(SeriesStats, FailedRunsAreLeftOutExceptInAZeroIterationPass) {
  EXPECT_EQ(stats_measured({5, 0, 7}, 1000), (Rates{5, 7}));
  EXPECT_EQ(stats_measured({0, 0}, 1000), Rates{});
  EXPECT_EQ(stats_measured({0, 0, 0}, 0), (Rates{0, 0, 0}));
}

// Quartiles are the medians of the lower and the upper half; an odd count's middle value
// belongs to neither half. The order the values come in does not matter.
TEST(SeriesStats, SpreadOfTimedRuns) {
  struct Case {
    std::vector<double> values;
    Spread expected;
  };
  const Case cases[] = {
      {{}, {0, 0, 0, 0, 0}},
      {{7}, {7, 7, 7, 7, 7}},
      {{3, 1}, {2, 1, 3, 1, 3}},
      {{5, 1, 4, 2, 3}, {3, 1.5, 4.5, 1, 5}},
      {{4, 8, 1, 6, 2, 7}, {5, 2, 7, 1, 8}},
  };
  for (const Case& c : cases) {
    const Spread got = stats_spread(c.values);
    SCOPED_TRACE(testing::PrintToString(c.values));
    EXPECT_DOUBLE_EQ(got.median, c.expected.median);
    EXPECT_DOUBLE_EQ(got.lower, c.expected.lower);
    EXPECT_DOUBLE_EQ(got.upper, c.expected.upper);
    EXPECT_DOUBLE_EQ(got.min, c.expected.min);
    EXPECT_DOUBLE_EQ(got.max, c.expected.max);
  }
}

}  // namespace
