// The parallel loop region of the benchmark program dry.
//
// These names are the module's fixed linked interface, with C linkage, and this header
// compiles as C11 as well as C++: the program that links the region, in either language,
// sets the three shared variables and defines __NUMTHREADS_dry by exactly these names.
// Do not rename any of them, the reserved-looking __NUMTHREADS_dry and the plain global
// `list` included; a program built against the old names would no longer link.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Shared variables of the region, set by the program before it starts the region.
extern int32_t loop_cntrl;       // number of chunks
extern int32_t list;             // iterations per chunk
extern uint32_t dry_Loop2_data;  // the region's data word
// Defined by the program: the most workers that may be outstanding at once, at least 1.
extern int32_t __NUMTHREADS_dry;

// Runs chunk ((ChunkRecord*)record)->ChunkIndex: iterations k*list up to (k+1)*list.
// Start routine of a runtime thread; the result is always null.
void* fb_dry_Loop2(void* record);

// Runs all loop_cntrl chunks on runtime threads, reports completion of task_id to the
// task table and ends the calling runtime thread through vorna_thread_exit.
void dry_Loop2(int32_t task_id);

#ifdef __cplusplus
}
#endif
