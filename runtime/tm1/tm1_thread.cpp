// tm1: every runtime thread is a kernel thread of its own, created at spawn and
// reclaimed by the join, which spins a while before it sleeps.
#include "handle_table.h"
#include "kernel_thread.h"
#include "running_thread.h"
#include "spin_wait.h"
#include "thread_ops.h"

#include <atomic>
#include <chrono>

namespace {

void* tm1_main(void* slot) {
  vorna::slot_run(static_cast<vorna::ThreadSlot*>(slot));
  return nullptr;
}

int tm1_launch(vorna::ThreadSlot* slot) { return vorna::kernel_thread_start(&slot->kernel, tm1_main, slot); }

// How long the next join spins. Spinning pays only while threads end within it; on a
// machine with more runnable threads than cores they do not, and the spinner holds a core
// the ending thread may need, so a failed spin halves the next one and a reap within it
// restores the whole budget. At 0, one join in 32 tries the whole budget again, so an
// idle machine gets its spin back.
std::atomic<long> spin_us{vorna::spin_budget.count()};
std::atomic<unsigned> joins_unspun{0};

int tm1_wait_end(vorna::ThreadSlot* slot) {
  // A thread that ends within the spin is reaped without the joiner sleeping: a sleeping
  // joiner is woken by the kernel thread's exit, which takes 40 to 60 us here and is what
  // kept tm1's start-up above the two-thread floor, as in the floor itself. The spin keeps
  // its core: yielding it on a busy machine made every join wait a time slice.
  const long held = spin_us.load(std::memory_order_relaxed);
  long us = held;
  if (us == 0 && joins_unspun.fetch_add(1, std::memory_order_relaxed) % 32 == 31) {
    us = vorna::spin_budget.count();
  }
  if (vorna::spin_until([slot] { return pthread_tryjoin_np(slot->kernel, nullptr) == 0; },
                        std::chrono::microseconds(us), vorna::SPIN_KEEPS_CORE)) {
    // Stored only when it changes: joiners on many cores would otherwise pass its line around.
    if (held != vorna::spin_budget.count()) spin_us.store(vorna::spin_budget.count(), std::memory_order_relaxed);
    return VORNA_OK;
  }
  if (held != us / 2) spin_us.store(us / 2, std::memory_order_relaxed);
  // Self-joins are refused before this, so the system has no reason left to refuse it.
  return pthread_join(slot->kernel, nullptr) == 0 ? VORNA_OK : VORNA_E_BAD_HANDLE;
}

}  // namespace

int vorna_thread_spawn(vorna_thread_t* out, vorna_start_t start, void* arg) {
  return vorna::slot_spawn(out, start, arg, tm1_launch);
}

int vorna_thread_join(vorna_thread_t* in) { return vorna::slot_join(in, tm1_wait_end); }
