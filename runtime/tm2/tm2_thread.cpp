// tm2: runtime threads run on pooled kernel threads (worker_pool.h); the join waits for
// the start routine's end, not for a kernel thread's.
#include "finish_signal.h"
#include "handle_table.h"
#include "thread_ops.h"
#include "worker_pool.h"

namespace {

int tm2_wait_end(vorna::ThreadSlot* slot) {
  vorna::finish_wait(slot);
  return VORNA_OK;
}

}  // namespace

int vorna_thread_spawn(vorna_thread_t* out, vorna_start_t start, void* arg) {
  return vorna::slot_spawn(out, start, arg, vorna::pool_run);
}

int vorna_thread_join(vorna_thread_t* in) { return vorna::slot_join(in, tm2_wait_end); }
