#include "clock.h"

#include <gtest/gtest.h>
#include <time.h>

#include <cstdint>
#include <cstdlib>

namespace {

struct DiffCase {
  timeval a, b;
  long sec, usec;  // a - b, field by field
};

void PrintTo(const DiffCase& c, std::ostream* os) {
  *os << c.a.tv_sec << "s" << c.a.tv_usec << "us - " << c.b.tv_sec << "s" << c.b.tv_usec << "us";
}

class TimeDiffTest : public testing::TestWithParam<DiffCase> {};

TEST_P(TimeDiffTest, SubtractsEachFieldOnItsOwn) {
  timeval d = {99, 99};
  time_diff(GetParam().a, GetParam().b, &d);
  EXPECT_EQ(d.tv_sec, GetParam().sec);
  EXPECT_EQ(d.tv_usec, GetParam().usec);
}

INSTANTIATE_TEST_SUITE_P(Readings, TimeDiffTest,
                         testing::Values(DiffCase{{5, 500}, {5, 400}, 0, 100},
                                         // No borrow: the microseconds go negative instead.
                                         DiffCase{{6, 0}, {5, 999000}, 1, -999000},
                                         DiffCase{{11, 100000}, {10, 900000}, 1, -800000},
                                         DiffCase{{10, 900000}, {11, 100000}, -1, 800000},
                                         DiffCase{{3, 0}, {3, 0}, 0, 0}));

int64_t micros(long sec, long usec) { return int64_t{sec} * 1000000 + usec; }

int64_t micros_of(clockid_t clock) {
  timespec now;
  EXPECT_EQ(clock_gettime(clock, &now), 0);
  return micros(now.tv_sec, now.tv_nsec / 1000);
}

// Only a clock that cannot step keeps a run's time true when the wall clock is set. On
// Linux the wall clock counts from 1970 and the monotonic one from about the boot.
TEST(TimeGetTest, ReadsTheMonotonicClockNotTheWallClock) {
  const int64_t before = micros_of(CLOCK_MONOTONIC);
  timeval reading = {-1, -1};
  ASSERT_EQ(time_get(&reading), 0);
  const int64_t after = micros_of(CLOCK_MONOTONIC);
  const int64_t wall = micros_of(CLOCK_REALTIME);
  EXPECT_GE(reading.tv_usec, 0);
  EXPECT_LT(reading.tv_usec, 1000000);
  const int64_t read = micros(reading.tv_sec, reading.tv_usec);
  EXPECT_LE(before, read);
  EXPECT_LE(read, after);
  EXPECT_GT(std::llabs(wall - read), int64_t{86400} * 1000000) << "within a day of the wall clock";
}

}  // namespace
