// The table of runtime thread handles, shared by both variants. A handle is a slot index
// in its low bits and the slot's generation above them; destroy bumps the generation, so
// a stale handle no longer matches its slot and is rejected.
#pragma once

#include "vorna.h"

#include <pthread.h>
#include <atomic>
#include <cstdint>

namespace vorna {

enum class SlotState : uint8_t { SLOT_FREE, SLOT_RUNNING, SLOT_JOINING, SLOT_JOINED };

// Values of ThreadSlot::finished.
inline constexpr uint32_t finish_pending = 0;        // the start routine has not ended
inline constexpr uint32_t finish_done = 1;           // it has ended and its result is recorded
inline constexpr uint32_t finish_joiner_asleep = 2;  // not ended, and the joiner sleeps on the word

struct alignas(64) ThreadSlot {
  // Guarded by the table's lock.
  uint32_t handle = 0;
  SlotState state = SlotState::SLOT_FREE;
  // Generation of the slot's next handle, never 0 (so no handle is 0) once the slot has been used.
  uint32_t generation = 0;
  // The next free slot while this one is free.
  uint32_t next_free = 0;

  // Set by spawn before the thread starts; read by the thread.
  vorna_start_t start = nullptr;
  void* arg = nullptr;

  // Written by the runtime thread while it runs; read by its joiner after the join.
  void* result = nullptr;
  bool exited = false;

  // tm1: the kernel thread that is this runtime thread.
  pthread_t kernel{};
  // tm2: the end of the start routine, for the joiner (see tm2/finish_signal.h).
  std::atomic<uint32_t> finished{finish_pending};
  // While tracing (common/trace.h): from spawn to the start routine's begin the trace id
  // of the runtime thread that spawned it, from then on its own; -1 for none.
  int32_t trace_id = -1;
};
static_assert(sizeof(ThreadSlot) == 64, "a slot fills one cache line");

// A free slot, now running, with a fresh handle; VORNA_E_TOO_MANY when none is free.
int slot_open(ThreadSlot** slot, uint32_t* handle, vorna_start_t start, void* arg);
// Gives back a slot whose thread could not be started.
void slot_cancel(ThreadSlot* slot);

// Claims the running thread of this handle for the calling joiner.
int slot_join_begin(uint32_t handle, ThreadSlot** slot);
// The claimed thread has ended.
void slot_join_end(ThreadSlot* slot);
// The join failed; the thread is joinable again.
void slot_join_abort(ThreadSlot* slot);

// Releases the handle of a joined thread.
int slot_close(uint32_t handle);
// The result of a joined thread.
int slot_result(uint32_t handle, void** value);

}  // namespace vorna
