// What the runtime threads did, recorded when asked: for every runtime thread, when its
// start routine began and ended, the CPU time it used meanwhile, the cores it began and
// ended on, and which runtime thread started it. Both variants record the same way.
//
// Off by default. Switched on, it records into storage set up by vorna_trace_on (64 bytes
// a thread, written through before the run), so recording allocates nothing, takes no
// lock and writes nothing out: each runtime thread claims its record with one atomic
// compare-and-swap, its begin time read inside the claim so that ids follow begin times,
// and reads the clocks at the two ends of its start routine. What it costs the
// run is those clock reads; the thread CPU clock is a system call, some 0.5 us a read on
// a virtual machine.
//
// C linkage, and compiles as C11 as well as C++, like vorna.h.
#pragma once

#include <stdint.h>

#include "vorna.h"

#ifdef __cplusplus
extern "C" {
#endif

// One runtime thread, or one span of a program's own (vorna_trace_span_begin/end).
typedef struct vorna_trace_record {
  int64_t id;          // order in which the start routines began, from 0
  int64_t parent;      // id of the runtime thread that spawned it; -1: another thread did (main)
  int64_t begin_ns;    // CLOCK_MONOTONIC when the start routine began
  int64_t end_ns;      // CLOCK_MONOTONIC when it returned
  int64_t cpu_ns;      // the thread's CPU clock (CLOCK_THREAD_CPUTIME_ID), end minus begin
  int32_t core_begin;  // the core it began on (sched_getcpu), -1 when unknown
  int32_t core_end;    // the core it ended on, -1 when unknown
} vorna_trace_record;

// Switches recording on for the next `capacity` runtime threads to begin; ids count from
// 0 again, and the records of an earlier stretch are gone. Threads that begin once the
// capacity is used up are counted as dropped, not recorded. Call while no runtime thread
// runs, before the run to be traced. Returns 0, VORNA_E_INVALID for a negative capacity,
// or VORNA_E_NO_MEMORY (tracing is then off).
int vorna_trace_on(int64_t capacity);

// Switches recording off and gives what the last stretch recorded: *recorded records,
// ids 0 to *recorded - 1, and *dropped threads that found no room (either pointer may be
// null). Call once every traced runtime thread has been joined; its records then stay
// readable until the next vorna_trace_on. With tracing off it only gives the counts again.
void vorna_trace_off(int64_t* recorded, int64_t* dropped);

// Copies record id of the last stretch to *record. Returns 0, or VORNA_E_INVALID for an id
// that was not recorded (or a null record).
int vorna_trace_get(int64_t id, vorna_trace_record* record);

// The same clocks for a span of the caller's own, such as a sequential program's main
// loop: begin fills begin_ns and core_begin and keeps the CPU clock in cpu_ns; end fills
// end_ns and core_end and turns cpu_ns into the CPU time in between. id and parent are
// left to the caller. The CPU clock is read inside the monotonic ones, so the CPU time of
// a span never exceeds its wall time by more than the clocks' difference in rate.
void vorna_trace_span_begin(vorna_trace_record* record);
void vorna_trace_span_end(vorna_trace_record* record);

#ifdef __cplusplus
}
#endif
