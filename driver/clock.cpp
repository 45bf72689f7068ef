/*
 * Reads the monotonic clock and subtracts readings field by field.
 */
#include "clock.h"

#include <time.h>

int time_get(timeval* tv) {
  timespec now;
  if (clock_gettime(CLOCK_MONOTONIC, &now) != 0) return 1;
  tv->tv_sec = now.tv_sec;
  tv->tv_usec = now.tv_nsec / 1000;
  return 0;
}

void time_diff(timeval a, timeval b, timeval* d) {
  d->tv_sec = a.tv_sec - b.tv_sec;
  // Can be negative: 2.1 s minus 1.9 s gives 1 s and -800000 us.
  d->tv_usec = a.tv_usec - b.tv_usec;
}
