// The run clock: readings of a clock that never steps, and their difference.
#pragma once

#include <sys/time.h>

// Reads the monotonic clock into *tv (seconds and microseconds).
// Returns 0, or 1 when the clock cannot be read; *tv is then left as it was.
int time_get(timeval* tv);

// *d = a - b, seconds and microseconds each on their own, with no borrow.
void time_diff(timeval a, timeval b, timeval* d);
