// Bounded spinning before a sleep: a wait that ends within the budget costs no sleep and
// no wake-up on either side, and an idle runtime still stops using the core soon after.
#pragma once

#include <sched.h>

#include <chrono>

namespace vorna {

// Long enough to cover a spawn-join round trip on a loaded machine, short enough that a
// parked or waiting thread gives its core back well within a millisecond: both variants'
// joins and tm2's parked threads.
inline constexpr std::chrono::microseconds spin_budget{100};

// A wait for a task's completion covers a whole region: its shortest run starts two
// threads, the second on another core (up to 80 us here), and ends them, which outlasted
// 100 us in most runs, so the waiter slept and had to be woken on an idle core.
inline constexpr std::chrono::microseconds table_wait_budget{300};

inline void cpu_relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

// Whether a spinner offers its core to another thread between short spells of pausing. The
// kernel puts a newly started thread on its starter's core, and a starter that spins on its
// end would otherwise keep it from running until the next preemption; but on a machine with
// more runnable threads than cores each offer hands the core to another process for a whole
// time slice, milliseconds, before the clock is read again, so a spin that measures how well
// it pays keeps its core.
enum SpinCore { SPIN_OFFERS_CORE, SPIN_KEEPS_CORE };

// True as soon as done() is; false when the budget ran out first.
template <class Done>
bool spin_until(Done done, std::chrono::nanoseconds budget, SpinCore core = SPIN_OFFERS_CORE) {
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
    if (core == SPIN_OFFERS_CORE) {
      sched_yield();
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      return done();
    }
  }
}

}  // namespace vorna
