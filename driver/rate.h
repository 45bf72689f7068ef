// How a timed run becomes a rate.
#pragma once

#include <sys/time.h>

#include <cstdint>

// Microseconds from start to end, from both fields of the readings; never less than 1,
// so that a run too short for the clock still has a rate.
int64_t elapsed_us(timeval start, timeval end);

// n iterations over elapsed microseconds, per second, truncated toward zero.
long rate_per_second(int32_t n, int64_t elapsed_microseconds);
