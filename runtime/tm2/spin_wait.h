// Bounded spinning before a sleep: a wait that ends within the budget costs no system
// call on either side, and an idle runtime still stops using the core soon after.
#pragma once

#include <chrono>

namespace vorna {

// Long enough to cover a spawn-join round trip on a loaded machine, short enough that a
// parked or waiting thread gives its core back well within a millisecond.
inline constexpr std::chrono::microseconds kSpinBudget{100};

inline void cpu_relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

// True as soon as done() is; false when the budget ran out first.
template <class Done>
bool spin_until(Done done, std::chrono::nanoseconds budget) {
  if (done()) {
    return true;
  }
  const auto deadline = std::chrono::steady_clock::now() + budget;
  for (;;) {
    for (int i = 0; i < 64; ++i) {
      if (done()) {
        return true;
      }
      cpu_relax();
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      return done();
    }
  }
}

}  // namespace vorna
