#include "per_thread.h"

#include <cmath>
#include <limits>

int32_t per_thread(int32_t n, int32_t t) {
  float q = static_cast<float>(n) / static_cast<float>(t);
  if (!std::isfinite(q)) return 0;
  // 2^31 is exact in float; INT32_MAX is not, so the bounds are written as powers of two.
  constexpr float limit = 2147483648.0f;
  if (q >= limit) return std::numeric_limits<int32_t>::max();
  if (q < -limit) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(q);
}
