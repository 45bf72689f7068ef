/*
 * Checks the two steps from clock readings to a reported rate: the microseconds between two
 * timevals, then the count per second over that time. Both steps are tested for an elapsed time of
 * zero, which counts as one microsecond.
 */
#include "rate.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct ElapsedCase {
  const char* name;
  timeval start, end;
  int64_t us;
};

void PrintTo(const ElapsedCase& c, std::ostream* os) { *os << c.name; }

class ElapsedTest : public testing::TestWithParam<ElapsedCase> {};

TEST_P(ElapsedTest, UsesBothFieldsOfTheReadings) {
  EXPECT_EQ(elapsed_us(GetParam().start, GetParam().end), GetParam().us);
}

// Across the boundary the microsecond field goes down: 1 s less 999000 us leaves 1000 us. Equal
// readings give 1, not 0.
INSTANTIATE_TEST_SUITE_P(Runs, ElapsedTest,
                         testing::Values(ElapsedCase{"PointNineSecondsInOneSecond", {10, 50000}, {10, 950000}, 900000},
                                         ElapsedCase{"AcrossASecondBoundary", {5, 999000}, {6, 0}, 1000},
                                         ElapsedCase{"ThreeSeconds", {7, 250}, {10, 250}, 3000000},
                                         ElapsedCase{"TooShortToSeeCountsOneMicrosecond", {4, 123}, {4, 123}, 1}),
                         [](const testing::TestParamInfo<ElapsedCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

struct RateCase {
  const char* name;
  int32_t n;
  int64_t us;
  long rate;
};

void PrintTo(const RateCase& c, std::ostream* os) { *os << c.name; }

class RateTest : public testing::TestWithParam<RateCase> {};

TEST_P(RateTest, IsCountPerSecondTruncated) {
  EXPECT_EQ(rate_per_second(GetParam().n, GetParam().us), GetParam().rate);
}

// 100 over 3 s is 33.3, cut to 33, and -100 gives -33, where rounding down would give -34. INT_MAX
// times 1000000 does not fit in 32 bits, so the product must be formed in 64.
INSTANTIATE_TEST_SUITE_P(
    Runs, RateTest,
    testing::Values(RateCase{"HundredOverThreeSeconds", 100, 3000000, 33},
                    RateCase{"PointNineSeconds", 1000, 900000, 1111}, RateCase{"OneMillisecond", 1000, 1000, 1000000},
                    RateCase{"ZeroElapsedCountsOneMicrosecond", 5, 0, 5000000},
                    RateCase{"LargestCountInOneMicrosecondNeedsSixtyFourBits", INT_MAX, 1, 2147483647000000L},
                    RateCase{"NegativeCountTruncatesTowardZero", -100, 3000000, -33}),
    [](const testing::TestParamInfo<RateCase>& param_info) { return std::string(param_info.param.name); });

}  // namespace
