#include "rate.h"

#include "clock.h"

int64_t elapsed_us(timeval start, timeval end) {
  timeval d;
  time_diff(end, start, &d);
  // Without a borrow the microseconds may be negative; the sum is still exact.
  int64_t us = static_cast<int64_t>(d.tv_sec) * 1000000 + d.tv_usec;
  return us < 1 ? 1 : us;
}

long rate_per_second(int32_t n, int64_t elapsed_microseconds) {
  if (elapsed_microseconds < 1) elapsed_microseconds = 1;
  return static_cast<long>(static_cast<int64_t>(n) * 1000000 / elapsed_microseconds);
}
