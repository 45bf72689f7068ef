// tm2's kernel threads: each runs runtime threads one after another and parks in between.
#pragma once

#include "handle_table.h"

namespace vorna {

// Runs the slot's start routine on a parked kernel thread, or on a new one when none is
// parked. 0, VORNA_E_NO_KERNEL_THREAD, VORNA_E_NO_MEMORY or VORNA_E_SHUT_DOWN.
int pool_run(ThreadSlot* slot);

}  // namespace vorna
