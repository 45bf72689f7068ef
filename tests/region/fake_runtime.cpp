// The recording fake runtime. It allocates nothing while the region runs (fixed tables
// only), so the tests count the region's own allocations around a call.
#include "fake_runtime.h"

#include "dry_Loop2.h"
#include "vorna.h"

#include <cstdio>
#include <cstring>

const char* const fake_spawn_error_text = "fake runtime: no thread to be had";

namespace {

enum CallKind { SPAWN, SPAWN_REFUSED, JOIN, DESTROY, UPDATE, COMPLETED, NOTIFY, EXIT };

// For thread calls a is the slot index and, for spawns, b the chunk; for table calls a is the task
// id and b the delta or flag. For EXIT a is 1 when the value came from the last notify.
struct Call {
  CallKind kind;
  long a;
  long b;
};

enum ThreadState { LIVE, JOINED, DESTROYED };

// arg points at the caller's own record, while snapshot is a copy taken at the spawn, so the join
// can tell whether the record was altered in between.
struct FakeThread {
  ThreadState state;
  vorna_start_t start;
  ChunkRecord* arg;
  ChunkRecord snapshot;
};

// Handles start at 1000 so that a zeroed slot maps to index -1000, which thread_in rejects, and
// not to thread 0.
enum { MAX_CALLS = 1 << 14, MAX_THREADS = 1 << 12, MAX_FAULTS = 64, HANDLE_BASE = 1000 };

Call calls[MAX_CALLS];
int n_calls;
FakeThread threads[MAX_THREADS];
int n_threads;
char faults[MAX_FAULTS][96];
int n_faults;
const vorna_thread_t* first_slot;
int spawn_calls;
int refuse_from;
int refuse_count;
int outstanding;
int max_outstanding;
void* last_notified;

void record_call(CallKind kind, long a, long b) {
  if (n_calls < MAX_CALLS) {
    calls[n_calls++] = Call{kind, a, b};
  }
}

void fault(const char* what, long slot) {
  if (n_faults < MAX_FAULTS) {
    snprintf(faults[n_faults++], sizeof faults[0], "%s (slot %ld)", what, slot);
  }
}

// The first slot seen after a reset becomes slot 0 and the others are numbered by their distance
// from it, so all slots must lie in one array.
long slot_index(const vorna_thread_t* slot) {
  if (first_slot == nullptr) {
    first_slot = slot;
  }
  return static_cast<long>(slot - first_slot);
}

// The fake thread whose handle the slot holds, or null.
FakeThread* thread_in(const vorna_thread_t* slot) {
  const long index = static_cast<long>(*slot) - HANDLE_BASE;
  if (index < 0 || index >= n_threads) {
    return nullptr;
  }
  return &threads[index];
}

}  // namespace

// The tables keep their old contents; setting the counts to 0 is enough, since entries are read
// only below them.
void fake_reset(int fail_at, int fail_times) {
  n_calls = 0;
  n_threads = 0;
  n_faults = 0;
  first_slot = nullptr;
  spawn_calls = 0;
  refuse_from = fail_at;
  refuse_count = fail_times;
  outstanding = 0;
  max_outstanding = 0;
  last_notified = nullptr;
}

int vorna_thread_spawn(vorna_thread_t* slot, vorna_start_t start, void* arg) {
  ++spawn_calls;
  auto* record = static_cast<ChunkRecord*>(arg);
  const long index = slot_index(slot);
  // Refused calls are numbered too: with fail_at 4 and fail_times 2, calls 4 and 5 fail and call 6
  // is accepted.
  if (refuse_from > 0 && spawn_calls >= refuse_from && spawn_calls < refuse_from + refuse_count) {
    record_call(SPAWN_REFUSED, index, record->ChunkIndex);
    return FAKE_SPAWN_ERROR;
  }
  record_call(SPAWN, index, record->ChunkIndex);
  if (start != fb_dry_Loop2) {
    fault("start routine is not the chunk worker", index);
  }
  if (n_threads == MAX_THREADS) {
    fault("fake runtime out of threads", index);
    return FAKE_SPAWN_ERROR;
  }
  // Threads are numbered by accepted spawn, not by slot. A refused spawn returns before this
  // point, leaving the slot unwritten and no entry to join.
  threads[n_threads] = FakeThread{LIVE, start, record, *record};
  *slot = static_cast<vorna_thread_t>(HANDLE_BASE + n_threads);
  ++n_threads;
  if (++outstanding > max_outstanding) {
    max_outstanding = outstanding;
  }
  return 0;
}

// The worker runs here, at the latest moment a real thread could, so a record freed
// or rewritten before its join shows (the address sanitizer catches the former).
int vorna_thread_join(vorna_thread_t* slot) {
  const long index = slot_index(slot);
  record_call(JOIN, index, 0);
  FakeThread* t = thread_in(slot);
  if (t == nullptr || t->state != LIVE) {
    fault("join of a slot without a live unjoined thread", index);
    return 1;
  }
  // This comparison has to come before the worker runs, so that a difference can only stem from
  // the time between spawn and join.
  if (memcmp(t->arg, &t->snapshot, sizeof(ChunkRecord)) != 0) {
    fault("record changed between spawn and join", index);
  }
  // The worker runs synchronously on the joining thread, so chunks execute in join order and never
  // overlap; its return value is ignored.
  t->start(t->arg);
  t->state = JOINED;
  // A thread stops counting as outstanding at its join, not at its destroy, so the maximum
  // measures unjoined workers only.
  --outstanding;
  return 0;
}

int vorna_thread_destroy(vorna_thread_t* slot) {
  const long index = slot_index(slot);
  record_call(DESTROY, index, 0);
  FakeThread* t = thread_in(slot);
  if (t == nullptr || t->state != JOINED) {
    fault("destroy of a slot whose thread is not joined", index);
    return 1;
  }
  t->state = DESTROYED;
  return 0;
}

// The null test matters because last_notified is null after a reset: an exit with null and no
// notify before it would otherwise log as "notified".
void vorna_thread_exit(void* value) { record_call(EXIT, value == last_notified && value != nullptr ? 1 : 0, 0); }

const char* vorna_error_msg(int code) {
  return code == FAKE_SPAWN_ERROR ? fake_spawn_error_text : "fake runtime: unknown error";
}

// This is the first of the completion calls, so the check for leftover threads sits here: every
// accepted spawn must have reached DESTROYED, and one merely joined is a fault as well.
int vorna_table_update_succ(int32_t task_id, int32_t delta) {
  record_call(UPDATE, task_id, delta);
  for (int i = 0; i < n_threads; ++i) {
    if (threads[i].state != DESTROYED) {
      fault("thread not joined and destroyed before completion", i);
    }
  }
  return 0;
}

int vorna_table_set_completed(int32_t task_id, int32_t completed) {
  record_call(COMPLETED, task_id, completed);
  return 0;
}

void* vorna_table_notify(int32_t task_id) {
  record_call(NOTIFY, task_id, 0);
  // Any recognisable non-null value: the region must hand exactly this one to exit.
  last_notified = reinterpret_cast<void*>(static_cast<uintptr_t>(0x7000 + task_id));
  return last_notified;
}

// Text is built from the stored calls only on request, after the run, which keeps the string
// allocations out of the region's count.
std::vector<std::string> fake_log() {
  std::vector<std::string> log;
  char line[96];
  for (int i = 0; i < n_calls; ++i) {
    const Call& c = calls[i];
    switch (c.kind) {
      case SPAWN: snprintf(line, sizeof line, "spawn %ld chunk %ld", c.a, c.b); break;
      case SPAWN_REFUSED: snprintf(line, sizeof line, "spawn %ld chunk %ld refused", c.a, c.b); break;
      case JOIN: snprintf(line, sizeof line, "join %ld", c.a); break;
      case DESTROY: snprintf(line, sizeof line, "destroy %ld", c.a); break;
      case UPDATE: snprintf(line, sizeof line, "update %ld %ld", c.a, c.b); break;
      case COMPLETED: snprintf(line, sizeof line, "completed %ld %ld", c.a, c.b); break;
      case NOTIFY: snprintf(line, sizeof line, "notify %ld", c.a); break;
      case EXIT: snprintf(line, sizeof line, "exit %s", c.a ? "notified" : "other"); break;
    }
    log.emplace_back(line);
  }
  return log;
}

// Returns the snapshots in order of accepted spawns, so they can be read after the region has
// freed its own records.
std::vector<ChunkRecord> fake_spawned_records() {
  std::vector<ChunkRecord> records;
  for (int i = 0; i < n_threads; ++i) {
    records.push_back(threads[i].snapshot);
  }
  return records;
}

std::vector<std::string> fake_faults() { return std::vector<std::string>(faults, faults + n_faults); }

int fake_max_outstanding() { return max_outstanding; }
