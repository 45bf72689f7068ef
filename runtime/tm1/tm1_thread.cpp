// tm1: every runtime thread is a kernel thread of its own, created at spawn and
// reclaimed by the join, which spins a while before it sleeps.
#include "handle_table.h"
#include "kernel_thread.h"
#include "running_thread.h"
#include "spin_wait.h"
#include "thread_ops.h"

namespace {

void* tm1_main(void* slot) {
  vorna::slot_run(static_cast<vorna::ThreadSlot*>(slot));
  return nullptr;
}

int tm1_launch(vorna::ThreadSlot* slot) { return vorna::kernel_thread_start(&slot->kernel, tm1_main, slot); }

int tm1_wait_end(vorna::ThreadSlot* slot) {
  // A thread that ends within the spin budget is reaped without the joiner sleeping: a
  // sleeping joiner is woken by the kernel thread's exit, which takes 40 to 60 us here and
  // is what kept tm1's start-up above the two-thread floor, as in the floor itself.
  if (vorna::spin_until([slot] { return pthread_tryjoin_np(slot->kernel, nullptr) == 0; }, vorna::spin_budget)) {
    return VORNA_OK;
  }
  // Self-joins are refused before this, so the system has no reason left to refuse it.
  return pthread_join(slot->kernel, nullptr) == 0 ? VORNA_OK : VORNA_E_BAD_HANDLE;
}

}  // namespace

int vorna_thread_spawn(vorna_thread_t* out, vorna_start_t start, void* arg) {
  return vorna::slot_spawn(out, start, arg, tm1_launch);
}

int vorna_thread_join(vorna_thread_t* in) { return vorna::slot_join(in, tm1_wait_end); }
