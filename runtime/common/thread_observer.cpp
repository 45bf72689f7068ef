/*
 * Holds one process-wide pair of hooks, which vorna_thread_observe replaces.
 */
#include "thread_observer.h"

#include "vorna.h"

namespace vorna {

constinit ThreadObserver thread_observer;

}  // namespace vorna

void vorna_thread_observe(void (*begin)(void), void (*end)(void)) {
  // Relaxed: each store is atomic alone, and neither orders other memory.
  vorna::thread_observer.begin.store(begin, std::memory_order_relaxed);
  vorna::thread_observer.end.store(end, std::memory_order_relaxed);
}
