// Iterations per thread of a parallel run: the driver gives them to its runs, and tv2runs
// gives its traced runs the same.
#pragma once

#include <cstdint>

// n / t divided in single precision and truncated toward zero, as the benchmark has always
// computed it (10^8 / 3 gives 33333334). A quotient that is not finite (t = 0) gives 0;
// one beyond the int32 range is clamped to it.
int32_t per_thread(int32_t n, int32_t t);
