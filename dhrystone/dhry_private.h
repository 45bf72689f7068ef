// The private-state build: every thread that runs the loop works on a copy of the
// benchmark's variables of its own (globals, both records, both arrays), so nothing is
// shared and nothing waits on another thread's cache lines. Only in tv2_dhrystone_private.
//
// A thread takes a copy before its loop and hands it in after, and the program checks
// every copy handed in once all threads have ended. begin and end suit
// vorna_thread_observe, so that every runtime thread gets a fresh copy of its own.
#pragma once

#include <cstdint>
#include <cstdio>

#ifndef DHRY_PRIVATE_STATE
#error "dhry_private.h belongs to the private-state build (tv2_dhrystone_private)"
#endif

// Gives the calling thread a fresh copy, set up by dhry_setup() and numbered in the order
// copies are handed out, from 0. A copy the thread still held is retired first. Ends the
// process with status 1 and a message if no memory is left for it.
void dhry_private_begin();

// Retires the calling thread's copy: checks its state then, now that it is final, and
// records the outcome for the final check; the copy's memory serves the kernel thread's
// next copy, set up afresh. The thread holds none after. Does nothing on a thread that
// holds none.
void dhry_private_end();

// The final check after a run in which `threads` threads ran `per_thread` iterations
// each and any other thread that held a copy ran none (a region thread, say): every copy
// handed out has been retired; each copy held, when it was retired, exactly the state
// that dhry_setup() and the iterations it ran leave (its count is Array2Glob[8][7] - 10),
// checked as dhry_check_final_state checks a sequential run; exactly `threads` copies ran
// per_thread iterations and every other copy none (with per_thread 0: at least `threads`
// copies); and all copies ran threads x per_thread in all.
// Writes one line for each thing that differs, naming the copy ("copy 3: IntGlob is 4,
// expected 5"), to out, and returns false if anything did. No thread may hold a copy.
bool dhry_private_check_final_state(int32_t threads, int32_t per_thread, FILE* out);

// Forgets every retired copy and numbers copies from 0 again, so that a test starts
// afresh. No thread may hold a copy.
void dhry_private_discard();
