// The copies of the private-state build as the set-up hands them out and the check reads
// them; internal to tv2_dhrystone_private.
#pragma once

#include <cstdint>

#include "dhry_globals.h"

// One thread's copy. The copies are separate allocations aligned to 128 bytes, the pair
// of lines that the processor's adjacent-line prefetch moves together, so no two threads'
// variables share a line or a pair; the bookkeeping, written only when the copy is handed
// out and retired, has a pair of its own.
struct alignas(128) PrivateCopy {
  PrivateCopy* next;  // the one retired before it
  int64_t number;     // in the order copies were handed out, from 0
  alignas(128) DhryGlobals state;
};

// The retired copies, the most recently retired first; read once no thread holds a copy.
PrivateCopy* private_retired_copies();

// Copies handed out since the start or the last discard.
int64_t private_copies_handed_out();
