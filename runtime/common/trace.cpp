// Recording what the runtime threads did (vorna_trace.h). The records lie in one array
// set up by vorna_trace_on, written through before the run so that no record's first
// touch is a page fault inside it. A runtime thread claims the next id with one atomic
// compare-and-swap and owns that record from then on: no lock, no allocation, no output.
#include "trace.h"

#include "running_thread.h"
#include "trace_span.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace vorna {

constinit std::atomic<bool> trace_recording{false};

namespace {

struct TraceStore {
  // Set while no runtime thread runs; the spawns that follow hand them to every thread.
  TraceEntry* entries = nullptr;
  int64_t capacity = 0;
  // Ids claimed so far in this stretch, recorded or not.
  std::atomic<int64_t> claimed{0};
};

// Never destroyed: its records stay readable to the end of the program.
constinit TraceStore store;

int64_t recorded_count() {
  const int64_t claimed = store.claimed.load(std::memory_order_relaxed);
  return claimed < store.capacity ? claimed : store.capacity;
}

}  // namespace

void trace_note_parent(ThreadSlot* child) {
  const ThreadSlot* parent = running_slot();
  child->trace_id = parent != nullptr ? parent->trace_id : -1;
}

TraceEntry* trace_claim(ThreadSlot* slot) {
  const int32_t core = sched_getcpu();
  // The begin time is read inside the claim of the id, so that ids follow begin times, as a
  // reader of a trace takes them: a thread whose claim another took first reads the clock
  // again after it, and so later than the one that took it. With the id taken first and the
  // clock read after, about 1 in 60 of tm2's records began before the one numbered before it.
  // The claim costs what an increment did; it is repeated only when two threads begin within
  // one clock read of each other.
  int64_t id = store.claimed.load(std::memory_order_acquire);
  int64_t begin_ns = 0;
  do {
    begin_ns = clock_read_ns(CLOCK_MONOTONIC);
  } while (!store.claimed.compare_exchange_weak(id, id + 1, std::memory_order_acq_rel, std::memory_order_acquire));
  const int32_t parent = slot->trace_id;
  // The slot now names this thread for the threads it spawns. An id beyond the 32-bit
  // range (two thousand million threads in one stretch) would name its children's parent
  // as the last one within it.
  slot->trace_id = id < INT32_MAX ? static_cast<int32_t>(id) : INT32_MAX;
  if (id >= store.capacity) {
    return nullptr;
  }
  TraceEntry* entry = &store.entries[id];
  entry->record.id = id;
  entry->record.parent = parent;
  entry->record.core_begin = core;
  entry->record.begin_ns = begin_ns;
  // As in span_begin: the CPU clock inside the monotonic readings.
  entry->record.cpu_ns = clock_read_ns(CLOCK_THREAD_CPUTIME_ID);
  return entry;
}

void trace_finish(TraceEntry* entry) { span_end(&entry->record); }

}  // namespace vorna

int vorna_trace_on(int64_t capacity) {
  using vorna::store;
  if (capacity < 0) {
    return VORNA_E_INVALID;
  }
  vorna::trace_recording.store(false, std::memory_order_relaxed);
  std::free(store.entries);
  store.entries = nullptr;
  store.capacity = 0;
  store.claimed.store(0, std::memory_order_relaxed);
  if (capacity > 0) {
    if (static_cast<uint64_t>(capacity) > SIZE_MAX / sizeof(vorna::TraceEntry)) {
      return VORNA_E_NO_MEMORY;
    }
    const size_t bytes = static_cast<size_t>(capacity) * sizeof(vorna::TraceEntry);
    void* entries = std::aligned_alloc(alignof(vorna::TraceEntry), bytes);
    if (entries == nullptr) {
      return VORNA_E_NO_MEMORY;
    }
    std::memset(entries, 0, bytes);
    store.entries = static_cast<vorna::TraceEntry*>(entries);
    store.capacity = capacity;
  }
  vorna::trace_recording.store(true, std::memory_order_relaxed);
  return VORNA_OK;
}

void vorna_trace_off(int64_t* recorded, int64_t* dropped) {
  vorna::trace_recording.store(false, std::memory_order_relaxed);
  const int64_t kept = vorna::recorded_count();
  if (recorded != nullptr) {
    *recorded = kept;
  }
  if (dropped != nullptr) {
    *dropped = vorna::store.claimed.load(std::memory_order_relaxed) - kept;
  }
}

int vorna_trace_get(int64_t id, vorna_trace_record* record) {
  if (record == nullptr || id < 0 || id >= vorna::recorded_count()) {
    return VORNA_E_INVALID;
  }
  *record = vorna::store.entries[id].record;
  return VORNA_OK;
}
