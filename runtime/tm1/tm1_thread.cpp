// tm1: every runtime thread is a kernel thread of its own, created at spawn and
// reclaimed by the join.
#include "handle_table.h"
#include "kernel_thread.h"
#include "running_thread.h"

namespace {

void* tm1_main(void* slot) {
  vorna::slot_run(static_cast<vorna::ThreadSlot*>(slot));
  return nullptr;
}

}  // namespace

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
  rc = vorna::kernel_thread_start(&slot->kernel, tm1_main, slot);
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
  int rc = vorna::slot_join_begin(*in, &slot);
  if (rc != VORNA_OK) {
    return rc;
  }
  // Self-joins are refused above, so the system has no reason left to refuse this one.
  if (pthread_join(slot->kernel, nullptr) != 0) {
    vorna::slot_join_abort(slot);
    return VORNA_E_BAD_HANDLE;
  }
  vorna::slot_join_end(slot);
  return VORNA_OK;
}
