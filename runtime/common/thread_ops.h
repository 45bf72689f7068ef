// Spawn and join as both variants do them, around the variant's own step.
#pragma once

#include "handle_table.h"

namespace vorna {

// launch starts the slot's thread: 0, or an error code after which the slot is given back.
int slot_spawn(vorna_thread_t* out, vorna_start_t start, void* arg, int (*launch)(ThreadSlot*));
// wait_end returns once the slot's start routine has ended: 0, or an error code after which
// the slot is joinable again.
int slot_join(const vorna_thread_t* in, int (*wait_end)(ThreadSlot*));

}  // namespace vorna
