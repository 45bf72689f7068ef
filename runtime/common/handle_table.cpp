// The handle table: VORNA_MAX_THREADS slots under one lock, free slots reused last-in first-out.
// Each slot keeps its own generation and free-list link, so a program that uses a few
// threads touches only the few pages its slots lie on: every first touch of a page is a
// page fault, a few microseconds of start-up each.
#include "handle_table.h"

#include "running_thread.h"

#include <mutex>

namespace vorna {
namespace {

constexpr uint32_t index_bits = 12;
static_assert((1u << index_bits) == VORNA_MAX_THREADS);
constexpr uint32_t index_mask = VORNA_MAX_THREADS - 1;
constexpr uint32_t generation_limit = 1u << (32 - index_bits);

constexpr uint32_t no_slot = VORNA_MAX_THREADS;

struct Table {
  std::mutex lock;
  // The most recently freed slot, whose next_free links the others; no_slot when none is free.
  uint32_t free_top = no_slot;
  // Slots below this have been handed out at least once.
  uint32_t used = 0;
  ThreadSlot slots[VORNA_MAX_THREADS];
};

// Never destroyed: kernel threads still running at exit may reach it.
constinit Table table;

ThreadSlot* find(uint32_t handle) {
  ThreadSlot* slot = &table.slots[handle & index_mask];
  if (handle == 0 || slot->handle != handle || slot->state == SlotState::SLOT_FREE) {
    return nullptr;
  }
  return slot;
}

// The slot of a joined thread's handle; the caller holds the table's lock.
int find_joined(uint32_t handle, ThreadSlot** out) {
  ThreadSlot* slot = find(handle);
  if (slot == nullptr) {
    return VORNA_E_BAD_HANDLE;
  }
  if (slot->state != SlotState::SLOT_JOINED) {
    return VORNA_E_NOT_JOINED;
  }
  *out = slot;
  return VORNA_OK;
}

void release(ThreadSlot* slot) {
  const uint32_t next = slot->generation + 1;
  slot->generation = next == generation_limit ? 1 : next;
  slot->handle = 0;
  slot->state = SlotState::SLOT_FREE;
  slot->next_free = table.free_top;
  table.free_top = static_cast<uint32_t>(slot - table.slots);
}

}  // namespace

int slot_open(ThreadSlot** out, uint32_t* handle, vorna_start_t start, void* arg) {
  std::lock_guard guard(table.lock);
  uint32_t index;
  if (table.free_top != no_slot) {
    index = table.free_top;
    table.free_top = table.slots[index].next_free;
  } else if (table.used < VORNA_MAX_THREADS) {
    index = table.used++;
    table.slots[index].generation = 1;
  } else {
    return VORNA_E_TOO_MANY;
  }
  ThreadSlot* slot = &table.slots[index];
  slot->handle = (slot->generation << index_bits) | index;
  slot->state = SlotState::SLOT_RUNNING;
  slot->start = start;
  slot->arg = arg;
  slot->result = nullptr;
  slot->exited = false;
  slot->finished.store(finish_pending, std::memory_order_relaxed);
  slot->trace_id = -1;
  *out = slot;
  *handle = slot->handle;
  return VORNA_OK;
}

void slot_cancel(ThreadSlot* slot) {
  std::lock_guard guard(table.lock);
  release(slot);
}

int slot_join_begin(uint32_t handle, ThreadSlot** out) {
  std::lock_guard guard(table.lock);
  ThreadSlot* slot = find(handle);
  if (slot == nullptr) {
    return VORNA_E_BAD_HANDLE;
  }
  if (slot->state != SlotState::SLOT_RUNNING) {
    return VORNA_E_JOINED;
  }
  if (slot == running_slot()) {
    return VORNA_E_SELF_JOIN;
  }
  slot->state = SlotState::SLOT_JOINING;
  *out = slot;
  return VORNA_OK;
}

void slot_join_end(ThreadSlot* slot) {
  std::lock_guard guard(table.lock);
  slot->state = SlotState::SLOT_JOINED;
}

void slot_join_abort(ThreadSlot* slot) {
  std::lock_guard guard(table.lock);
  slot->state = SlotState::SLOT_RUNNING;
}

int slot_close(uint32_t handle) {
  std::lock_guard guard(table.lock);
  ThreadSlot* slot;
  const int rc = find_joined(handle, &slot);
  if (rc == VORNA_OK) {
    release(slot);
  }
  return rc;
}

int slot_result(uint32_t handle, void** value) {
  std::lock_guard guard(table.lock);
  ThreadSlot* slot;
  const int rc = find_joined(handle, &slot);
  if (rc == VORNA_OK) {
    *value = slot->result;
  }
  return rc;
}

}  // namespace vorna
