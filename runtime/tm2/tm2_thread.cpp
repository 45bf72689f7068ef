// tm2: runtime threads run on pooled kernel threads (worker_pool.h); the join waits for
// the start routine's end, not for a kernel thread's.
#include "finish_signal.h"
#include "handle_table.h"
#include "worker_pool.h"

int vorna_thread_spawn(vorna_thread_t* out, vorna_start_t start, void* arg) {
  if (out == nullptr || start == nullptr) {
    return VORNA_E_INVALID;
  }
  vorna::ThreadSlot* slot;
  uint32_t handle;
  int rc = vorna::slot_open(&slot, &handle, start, arg);
  if (rc != VORNA_OK) {
    return rc;
  }
  rc = vorna::pool_run(slot);
  if (rc != VORNA_OK) {
    vorna::slot_cancel(slot);
    return rc;
  }
  *out = handle;
  return VORNA_OK;
}

int vorna_thread_join(vorna_thread_t* in) {
  if (in == nullptr) {
    return VORNA_E_INVALID;
  }
  vorna::ThreadSlot* slot;
  const int rc = vorna::slot_join_begin(*in, &slot);
  if (rc != VORNA_OK) {
    return rc;
  }
  vorna::finish_wait(slot);
  vorna::slot_join_end(slot);
  return VORNA_OK;
}
