#include "clock.h"

#include <gtest/gtest.h>

namespace {

struct DiffCase {
  timeval a, b;
  long sec, usec;  // a - b, field by field
};

void PrintTo(const DiffCase& c, std::ostream* os) { *os << c.a.tv_sec << "s" << c.a.tv_usec << "us - " << c.b.tv_sec << "s" << c.b.tv_usec << "us"; }

class TimeDiffTest : public testing::TestWithParam<DiffCase> {};

TEST_P(TimeDiffTest, SubtractsEachFieldOnItsOwn) {
  timeval d = {99, 99};
  time_diff(GetParam().a, GetParam().b, &d);
  EXPECT_EQ(d.tv_sec, GetParam().sec);
  EXPECT_EQ(d.tv_usec, GetParam().usec);
}

INSTANTIATE_TEST_SUITE_P(
    Readings, TimeDiffTest,
    testing::Values(DiffCase{{5, 500}, {5, 400}, 0, 100},
                    // No borrow: the microseconds go negative instead.
                    DiffCase{{6, 0}, {5, 999000}, 1, -999000},
                    DiffCase{{11, 100000}, {10, 900000}, 1, -800000},
                    DiffCase{{10, 900000}, {11, 100000}, -1, 800000},
                    DiffCase{{3, 0}, {3, 0}, 0, 0}));

TEST(TimeGetTest, ReadsAClockThatNeverGoesBack) {
  timeval first = {-1, -1};
  timeval second = {-1, -1};
  ASSERT_EQ(time_get(&first), 0);
  ASSERT_EQ(time_get(&second), 0);
  EXPECT_GE(first.tv_sec, 0);
  EXPECT_GE(first.tv_usec, 0);
  EXPECT_LT(first.tv_usec, 1000000);
  EXPECT_TRUE(second.tv_sec > first.tv_sec ||
              (second.tv_sec == first.tv_sec && second.tv_usec >= first.tv_usec));
}

}  // namespace
