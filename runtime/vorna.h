// The thread runtime and its task table.
//
// One interface, two implementations, each a library of its own:
//   tm1  every runtime thread is a kernel thread of its own;
//   tm2  finished kernel threads park and are reused.
// A program links exactly one of them.
#pragma once

#include <cstdint>

// Opaque handle of a runtime thread. Callers keep it in a slot and pass the slot's address.
typedef uint32_t vorna_thread_t;

// Start routine of a runtime thread; its result is the thread's result.
typedef void* (*vorna_start_t)(void* arg);

// Starts start(arg) on a new runtime thread and stores its handle in *slot.
// Returns 0 on success, else a positive error code (see vorna_error_msg); *slot is then untouched.
int vorna_thread_spawn(vorna_thread_t* slot, vorna_start_t start, void* arg);

// Waits until the thread in *slot has ended. Returns 0, or an error code for a handle
// that is not a live, unjoined thread.
int vorna_thread_join(vorna_thread_t* slot);

// Releases a joined thread's handle, which the runtime may then hand out again.
// Returns 0, or an error code for a handle that is not joined.
int vorna_thread_destroy(vorna_thread_t* slot);

// Ends the calling runtime thread's work with the given result. See the implementation
// notes in runtime/README.md for what each variant does.
void vorna_thread_exit(void* value);

// A text for an error code returned by any operation here; never null.
const char* vorna_error_msg(int code);

// Task table: entries with a successor count and a completed flag.
int vorna_table_update_succ(int32_t task_id, int32_t delta);
int vorna_table_set_completed(int32_t task_id, int32_t completed);
// Wakes everyone waiting on the entry; returns the value that its thread hands to vorna_thread_exit.
void* vorna_table_notify(int32_t task_id);

// For the program that starts a task: a new table entry with the given successor count,
// not completed; returns 0 and stores its id, or an error code.
int vorna_table_create(int32_t* task_id, int32_t succ);
// Blocks until the entry has been marked completed and notified. Returns 0, or an error code.
int vorna_table_wait_completed(int32_t task_id);
