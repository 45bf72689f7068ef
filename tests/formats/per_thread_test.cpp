/*
 * Checks per_thread against a table of counts, thread counts and expected quotients, with float
 * rounding, zero divisors and the limits of int as the edge cases.
 */
#include "per_thread.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct PerCase {
  const char* name;
  int32_t n, t, per;
};

void PrintTo(const PerCase& c, std::ostream* os) { *os << c.name; }

class PerThreadTest : public testing::TestWithParam<PerCase> {};

TEST_P(PerThreadTest, DividesInSinglePrecision) { EXPECT_EQ(per_thread(GetParam().n, GetParam().t), GetParam().per); }

// Floats between 2^24 and 2^25 are 2 apart, so 33333333.33 becomes 33333334. 2^25 - 1 lies halfway
// between two floats and rounds to 2^25, which halves to 2^24. INT_MAX rounds up to 2^31, hence
// the clamp.
INSTANTIATE_TEST_SUITE_P(
    Counts, PerThreadTest,
    testing::Values(PerCase{"Exact", 1000000, 4, 250000},
                    PerCase{"TenToTheEightOverThreeRoundsUp", 100000000, 3, 33333334},
                    PerCase{"TwoToTheTwentyFiveLessOneOverTwo", (1 << 25) - 1, 2, 1 << 24},
                    PerCase{"MoreThreadsThanIterations", 10, 20, 0}, PerCase{"NegativeTruncatesTowardZero", -7, 2, -3},
                    PerCase{"ZeroThreadsGivesZero", 10, 0, 0}, PerCase{"ZeroOverZeroGivesZero", 0, 0, 0},
                    PerCase{"NegativeOverZeroGivesZero", -10, 0, 0},
                    PerCase{"QuotientAboveIntRangeIsClamped", INT_MIN, -1, INT_MAX},
                    PerCase{"LargestCountRoundsUpToTwoToTheThirtyOneAndIsClamped", INT_MAX, 1, INT_MAX},
                    PerCase{"SmallestCountFits", INT_MIN, 1, INT_MIN}),
    [](const testing::TestParamInfo<PerCase>& param_info) { return std::string(param_info.param.name); });

}  // namespace
