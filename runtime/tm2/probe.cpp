// The test hooks of tm2_probe.h.
#include "probe_points.h"

#include "tm2_probe.h"

#include <atomic>
#include <thread>

namespace vorna {
namespace {

constexpr uint64_t no_hold = UINT64_MAX;

std::atomic<uint64_t> kernel_threads_created{0};
std::atomic<bool> hold_on{false};
std::atomic<uint64_t> spawn_picks{0};

}  // namespace

uint64_t tm2_kernel_threads_created() { return kernel_threads_created.load(std::memory_order_relaxed); }

void tm2_hold_after_finish(bool on) { hold_on.store(on, std::memory_order_relaxed); }

void probe_kernel_thread_created() { kernel_threads_created.fetch_add(1, std::memory_order_relaxed); }

void probe_spawn_picked() {
  if (hold_on.load(std::memory_order_relaxed)) {
    spawn_picks.fetch_add(1, std::memory_order_relaxed);
  }
}

// Read before the raise, so no pick made after the joiner was told can be in it.
uint64_t probe_finish_mark() {
  return hold_on.load(std::memory_order_relaxed) ? spawn_picks.load(std::memory_order_relaxed) : no_hold;
}

void probe_finish_hold(uint64_t mark) {
  if (mark == no_hold) {
    return;
  }
  while (hold_on.load(std::memory_order_relaxed) && spawn_picks.load(std::memory_order_relaxed) == mark) {
    std::this_thread::yield();
  }
}

}  // namespace vorna
