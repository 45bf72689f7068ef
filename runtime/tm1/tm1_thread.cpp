// tm1: every runtime thread is a kernel thread of its own, created at spawn and
// reclaimed by the join.
#include "handle_table.h"
#include "kernel_thread.h"
#include "running_thread.h"
#include "thread_ops.h"

namespace {

void* tm1_main(void* slot) {
  vorna::slot_run(static_cast<vorna::ThreadSlot*>(slot));
  return nullptr;
}

int tm1_launch(vorna::ThreadSlot* slot) { return vorna::kernel_thread_start(&slot->kernel, tm1_main, slot); }

int tm1_wait_end(vorna::ThreadSlot* slot) {
  // Self-joins are refused before this, so the system has no reason left to refuse it.
  return pthread_join(slot->kernel, nullptr) == 0 ? VORNA_OK : VORNA_E_BAD_HANDLE;
}

}  // namespace

int vorna_thread_spawn(vorna_thread_t* out, vorna_start_t start, void* arg) {
  return vorna::slot_spawn(out, start, arg, tm1_launch);
}

int vorna_thread_join(vorna_thread_t* in) { return vorna::slot_join(in, tm1_wait_end); }
