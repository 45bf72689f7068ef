// After the join, the same in both variants: reading the result and releasing the handle.
#include "handle_table.h"

int vorna_thread_destroy(vorna_thread_t* slot) {
  if (slot == nullptr) {
    return VORNA_E_INVALID;
  }
  return vorna::slot_close(*slot);
}

int vorna_thread_result(const vorna_thread_t* slot, void** value) {
  if (slot == nullptr || value == nullptr) {
    return VORNA_E_INVALID;
  }
  return vorna::slot_result(*slot, value);
}
