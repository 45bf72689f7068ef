// The handle side of spawn, join, destroy and result, the same in both variants.
#include "thread_ops.h"

#include "handle_table.h"
#include "trace.h"

namespace vorna {

int slot_spawn(vorna_thread_t* out, vorna_start_t start, void* arg, int (*launch)(ThreadSlot*)) {
  if (out == nullptr || start == nullptr) {
    return VORNA_E_INVALID;
  }
  ThreadSlot* slot;
  uint32_t handle;
  int rc = slot_open(&slot, &handle, start, arg);
  if (rc != VORNA_OK) {
    return rc;
  }
  // Has to precede launch: the new thread may run at once, and trace_claim reads the parent from
  // trace_id, then overwrites it with the thread's own id.
  trace_spawned(slot);
  rc = launch(slot);
  if (rc != VORNA_OK) {
    slot_cancel(slot);
    return rc;
  }
  *out = handle;
  return VORNA_OK;
}

int slot_join(const vorna_thread_t* in, int (*wait_end)(ThreadSlot*)) {
  if (in == nullptr) {
    return VORNA_E_INVALID;
  }
  ThreadSlot* slot;
  int rc = slot_join_begin(*in, &slot);
  if (rc != VORNA_OK) {
    return rc;
  }
  // The join is already claimed here, so a failed wait must go through slot_join_abort to leave
  // the thread joinable again.
  rc = wait_end(slot);
  if (rc != VORNA_OK) {
    slot_join_abort(slot);
    return rc;
  }
  slot_join_end(slot);
  return VORNA_OK;
}

}  // namespace vorna

int vorna_thread_destroy(vorna_thread_t* slot) {
  if (slot == nullptr) {
    return VORNA_E_INVALID;
  }
  // The handle goes by value, so the caller's variable keeps its old number, which is rejected
  // once the close succeeds.
  return vorna::slot_close(*slot);
}

int vorna_thread_result(const vorna_thread_t* slot, void** value) {
  if (slot == nullptr || value == nullptr) {
    return VORNA_E_INVALID;
  }
  return vorna::slot_result(*slot, value);
}
