// The running runtime thread of each kernel thread, and vorna_thread_exit on it.
#include "running_thread.h"

#include "thread_observer.h"
#include "trace.h"

namespace vorna {
namespace {
thread_local ThreadSlot* t_running = nullptr;
}

// slot_open cleared the result and the exit mark, so a tm2 kernel thread carries
// nothing over from the slot it ran before.
void slot_run(ThreadSlot* slot) {
  t_running = slot;
  // The observer's begin and end stay outside the traced span: a private copy's set-up
  // and check are no part of the chunk's time.
  observe_begin();
  TraceEntry* traced = trace_begin(slot);
  void* returned = slot->start(slot->arg);
  trace_end(traced);
  observe_end();
  t_running = nullptr;
  if (!slot->exited) {
    slot->result = returned;
  }
}

ThreadSlot* running_slot() { return t_running; }

}  // namespace vorna

void vorna_thread_exit(void* value) {
  vorna::ThreadSlot* slot = vorna::t_running;
  if (slot == nullptr) {
    return;
  }
  slot->result = value;
  slot->exited = true;
}
