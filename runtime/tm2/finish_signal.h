// The end of a tm2 runtime thread, signalled through its slot's finished word: the
// kernel thread stays alive, so the joiner cannot wait for it as for a kernel thread.
#pragma once

#include "handle_table.h"
#include "probe_points.h"
#include "spin_wait.h"

namespace vorna {

// Called by the kernel thread once the slot's start routine has returned and its result
// is recorded; after this it must not touch the slot again.
inline void finish_raise(ThreadSlot* slot) {
  const uint64_t mark = probe_finish_mark();
  if (slot->finished.exchange(finish_done, std::memory_order_acq_rel) == finish_joiner_asleep) {
    slot->finished.notify_all();
  }
  probe_finish_hold(mark);
}

// Returns once finish_raise has been called for the slot; everything the runtime thread
// wrote before is then visible.
inline void finish_wait(ThreadSlot* slot) {
  auto done = [slot] { return slot->finished.load(std::memory_order_acquire) == finish_done; };
  if (spin_until(done, spin_budget)) {
    return;
  }
  uint32_t expected = finish_pending;
  if (!slot->finished.compare_exchange_strong(expected, finish_joiner_asleep, std::memory_order_acq_rel)) {
    return;  // it finished just now
  }
  while (!done()) {
    slot->finished.wait(finish_joiner_asleep, std::memory_order_acquire);
  }
}

}  // namespace vorna
