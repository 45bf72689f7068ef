// The task table: entries under one lock, and one condition variable that every waiter
// shares; a notify wakes them all and each one checks its own entry.
#include "vorna.h"

#include <atomic>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

#include "spin_wait.h"

namespace {

struct TaskEntry {
  int32_t succ = 0;
  bool completed = false;
  // A notify came while the entry was completed.
  bool released = false;
};

struct TaskTable {
  std::mutex lock;
  std::condition_variable changed;
  // Entry i has id i + 1, so 0 is never an id.
  std::vector<TaskEntry> entries;
  // Counts the notifies, so that a waiter can spin on it before it sleeps.
  std::atomic<uint64_t> notifies{0};
};

// Built in place on first use and never destroyed: threads still running at exit may reach it.
TaskTable& tasks() {
  alignas(TaskTable) static unsigned char storage[sizeof(TaskTable)];
  static TaskTable* table = new (storage) TaskTable;
  return *table;
}

TaskEntry* find(TaskTable& table, int32_t task_id) {
  if (task_id <= 0 || static_cast<size_t>(task_id) > table.entries.size()) {
    return nullptr;
  }
  return &table.entries[static_cast<size_t>(task_id) - 1];
}

}  // namespace

int vorna_table_create(int32_t* task_id, int32_t succ) {
  if (task_id == nullptr) {
    return VORNA_E_INVALID;
  }
  TaskTable& table = tasks();
  std::lock_guard guard(table.lock);
  if (table.entries.size() >= static_cast<size_t>(INT32_MAX)) {
    return VORNA_E_NO_MEMORY;
  }
  try {
    table.entries.push_back(TaskEntry{succ, false, false});
  } catch (const std::bad_alloc&) {
    return VORNA_E_NO_MEMORY;
  }
  *task_id = static_cast<int32_t>(table.entries.size());
  return VORNA_OK;
}

int vorna_table_update_succ(int32_t task_id, int32_t delta) {
  TaskTable& table = tasks();
  std::lock_guard guard(table.lock);
  TaskEntry* entry = find(table, task_id);
  if (entry == nullptr) {
    return VORNA_E_BAD_TASK;
  }
  const int64_t succ = int64_t{entry->succ} + delta;
  if (succ < INT32_MIN || succ > INT32_MAX) {
    return VORNA_E_SUCC_RANGE;
  }
  entry->succ = static_cast<int32_t>(succ);
  return VORNA_OK;
}

int vorna_table_set_completed(int32_t task_id, int32_t completed) {
  TaskTable& table = tasks();
  std::lock_guard guard(table.lock);
  TaskEntry* entry = find(table, task_id);
  if (entry == nullptr) {
    return VORNA_E_BAD_TASK;
  }
  entry->completed = completed != 0;
  if (!entry->completed) {
    entry->released = false;
  }
  return VORNA_OK;
}

void* vorna_table_notify(int32_t task_id) {
  TaskTable& table = tasks();
  int32_t succ;
  {
    std::lock_guard guard(table.lock);
    TaskEntry* entry = find(table, task_id);
    if (entry == nullptr) {
      return nullptr;
    }
    if (entry->completed) {
      entry->released = true;
    }
    succ = entry->succ;
  }
  table.notifies.fetch_add(1, std::memory_order_release);
  table.changed.notify_all();
  return reinterpret_cast<void*>(static_cast<intptr_t>(succ));
}

int vorna_table_wait_completed(int32_t task_id) {
  TaskTable& table = tasks();
  const uint64_t seen = table.notifies.load(std::memory_order_acquire);
  {
    std::lock_guard guard(table.lock);
    TaskEntry* entry = find(table, task_id);
    if (entry == nullptr) {
      return VORNA_E_BAD_TASK;
    }
    if (entry->released) {
      return VORNA_OK;
    }
  }
  // A short region's end is caught here without a sleep: the waiter stays on its core,
  // and the notify does not have to wake a sleeping one, which takes 40 to 60 us here.
  vorna::spin_until([&] { return table.notifies.load(std::memory_order_acquire) != seen; }, vorna::table_wait_budget);
  std::unique_lock guard(table.lock);
  // The vector may grow while we sleep, so the entry is found again on every wake.
  table.changed.wait(guard, [&] { return find(table, task_id)->released; });
  return VORNA_OK;
}
