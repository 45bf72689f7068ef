// The runtime's side of a trace (vorna_trace.h): the hooks that spawn and slot_run call.
// While tracing is off each costs one test of a flag that stays the same for the whole
// run, so the branch is always predicted. Built with TV2_NO_TRACE the hooks are empty, the
// yardstick for what they cost.
#pragma once

#include "handle_table.h"
#include "vorna_trace.h"

#include <atomic>

namespace vorna {

// One record on a cache line of its own: runtime threads that begin and end at the same
// time on different cores do not take each other's line.
struct alignas(64) TraceEntry {
  vorna_trace_record record;
};

// Whether runtime threads are being recorded.
extern std::atomic<bool> trace_recording;

// Slow paths of the hooks below, taken only while recording.
void trace_note_parent(ThreadSlot* child);
TraceEntry* trace_claim(ThreadSlot* slot);
void trace_finish(TraceEntry* entry);

// At spawn, on the spawning kernel thread: notes in the new slot which runtime thread
// starts it.
inline void trace_spawned(ThreadSlot* child) {
#ifndef TV2_NO_TRACE
  if (trace_recording.load(std::memory_order_relaxed)) [[unlikely]] {
    trace_note_parent(child);
  }
#else
  (void)child;
#endif
}

// As the start routine begins: claims the thread's id and record and reads the clocks.
// The record, or null when tracing is off or the record did not fit.
inline TraceEntry* trace_begin(ThreadSlot* slot) {
#ifndef TV2_NO_TRACE
  if (trace_recording.load(std::memory_order_relaxed)) [[unlikely]] {
    return trace_claim(slot);
  }
#else
  (void)slot;
#endif
  return nullptr;
}

// As the start routine has returned: reads the clocks again into the record of trace_begin.
inline void trace_end(TraceEntry* entry) {
  if (entry != nullptr) [[unlikely]] {
    trace_finish(entry);
  }
}

}  // namespace vorna
