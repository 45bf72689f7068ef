// Which runtime thread the calling kernel thread is running, if any.
#pragma once

#include "handle_table.h"

namespace vorna {

// Runs the slot's start routine on the calling kernel thread and records its result:
// the value of the last vorna_thread_exit during the run, else the routine's return value.
void slot_run(ThreadSlot* slot);

// The slot whose start routine the calling kernel thread is running; null outside one.
ThreadSlot* running_slot();

}  // namespace vorna
