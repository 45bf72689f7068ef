// The copies of the private-state build as the set-up hands them out and retires them,
// and what the final check reads of them; internal to tv2_dhrystone_private.
#pragma once

#include <cstdint>

#include "dhry_globals.h"

// One thread's copy. The copies are separate allocations aligned to 128 bytes, the pair
// of lines that the processor's adjacent-line prefetch moves together, so no two threads'
// variables share a line or a pair; the number, written only when the copy is handed out,
// has a pair of its own.
struct alignas(128) PrivateCopy {
  int64_t number;  // in the order copies were handed out, from 0
  alignas(128) DhryGlobals state;
};

// What the final check needs of a retired copy. A copy is checked when it is retired (its
// state is final then) and its memory goes to the next runtime thread on the same kernel
// thread; kept whole, 20000 runtime threads would hold 220 MB of copies.
struct RetiredCopy {
  int64_t number;
  int64_t iterations;  // Array2Glob[8][7] - 10
  char* differences;   // the lines its own check wrote, "copy N: ..."; null when none
};

// The retired copies of one kernel thread, written by that thread alone; the final check
// reads them once no thread holds a copy.
struct alignas(128) KernelThreadCopies {
  KernelThreadCopies* next;  // every kernel thread that ever held a copy, in one list
  RetiredCopy* retired;
  int64_t count;
  int64_t capacity;
};

// The first of the list; read once no thread holds a copy.
KernelThreadCopies* private_kernel_threads();

// Copies handed out since the start or the last discard.
int64_t private_copies_handed_out();
