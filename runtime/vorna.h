// The thread runtime and its task table.
//
// One interface, two implementations, each a library of its own:
//   tm1  every runtime thread is a kernel thread of its own, created at spawn and
//        reclaimed at join;
//   tm2  finished kernel threads park and are reused: a spawn hands the start routine
//        to a parked thread and creates a kernel thread only when none is parked, so any
//        number of runtime threads may be outstanding at once. A parked thread, and a
//        joiner, spin for up to 100 microseconds before they sleep.
// A program links exactly one of them. Every operation may be called from any thread;
// none throws, failures are error codes.
//
// The interface has C linkage and compiles as C11 as well as C++: a loop region or any
// other caller written in C links against either variant.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Opaque handle of a runtime thread. Callers keep it in a slot and pass the slot's address.
// A handle names one thread from spawn until destroy; after destroy the runtime hands the
// same storage out again under a new handle, and the old value is rejected. The value 0 is
// never a handle, so a zeroed slot is always rejected.
typedef uint32_t vorna_thread_t;

// Start routine of a runtime thread; its result is the thread's result.
typedef void* (*vorna_start_t)(void* arg);

// Error codes. 0 is success; every failure is one of these positive values.
enum {
  VORNA_OK = 0,
  VORNA_E_INVALID = 1,           // a null slot, start routine or task id pointer
  VORNA_E_NO_KERNEL_THREAD = 2,  // the system could not create a kernel thread
  VORNA_E_NO_MEMORY = 3,         // the runtime could not allocate its own bookkeeping
  VORNA_E_TOO_MANY = 4,          // VORNA_MAX_THREADS handles are already in use
  VORNA_E_BAD_HANDLE = 5,        // not the handle of a thread: never issued, or destroyed
  VORNA_E_JOINED = 6,            // the thread has been joined already, or is being joined
  VORNA_E_NOT_JOINED = 7,        // the thread has not been joined yet
  VORNA_E_SELF_JOIN = 8,         // a runtime thread tried to join itself
  VORNA_E_SHUT_DOWN = 9,         // the process is exiting and the runtime has shut down
  VORNA_E_BAD_TASK = 10,         // no task table entry has this id
  VORNA_E_SUCC_RANGE = 11,       // the successor count would leave the 32-bit range
  VORNA_E_LAST = VORNA_E_SUCC_RANGE
};

// Handles in use at once (spawned and not yet destroyed), in either variant.
enum { VORNA_MAX_THREADS = 4096 };

// Starts start(arg) on a new runtime thread and stores its handle in *slot.
// Returns 0 on success, else a positive error code (see vorna_error_msg); *slot is then untouched.
int vorna_thread_spawn(vorna_thread_t* slot, vorna_start_t start, void* arg);

// Waits until the thread in *slot has ended. Returns 0, or an error code for a handle
// that is not a live, unjoined thread.
int vorna_thread_join(vorna_thread_t* slot);

// Releases a joined thread's handle, which the runtime may then hand out again.
// Returns 0, or an error code for a handle that is not joined. *slot is left as it is.
int vorna_thread_destroy(vorna_thread_t* slot);

// Records value as the calling runtime thread's result and returns; the thread ends when
// its start routine returns, which the caller is expected to do right after. The same in
// tm1 and tm2: neither unwinds nor ends the kernel thread, so a tm2 kernel thread goes
// back to its park as usual. A recorded value takes the place of whatever the start
// routine then returns; a second call replaces the first. Called on a thread that is not
// running a runtime thread's start routine (the program's main thread, a std::thread),
// it does nothing.
void vorna_thread_exit(void* value);

// Stores the result of the joined thread in *slot in *value: the value of its last
// vorna_thread_exit, else its start routine's return value. Returns 0, or an error code
// for a handle that is not joined (or a null argument).
int vorna_thread_result(const vorna_thread_t* slot, void** value);

// Observes the life of every runtime thread: begin is called on the thread's kernel thread
// right before its start routine, end right after it returns, before any joiner learns of the
// end (so what end does is done when the join returns). Either may be null; null for both
// stops observing. Set it before the first spawn: a runtime thread that is running while it
// changes may see the old begin and the new end. The main thread and threads that are not
// runtime threads are never observed. A tm2 kernel thread that runs several runtime threads
// calls both for each of them.
void vorna_thread_observe(void (*begin)(void), void (*end)(void));

// A text for an error code returned by any operation here; never null. Codes that are
// not listed above give a text saying so.
const char* vorna_error_msg(int code);

// Task table: entries with a successor count and a completed flag. Ids are positive and
// never reused; every call with an id that create did not hand out returns VORNA_E_BAD_TASK.

// Adds delta to the entry's successor count. Returns 0, VORNA_E_BAD_TASK, or
// VORNA_E_SUCC_RANGE (the count is then unchanged).
int vorna_table_update_succ(int32_t task_id, int32_t delta);
// Marks the entry completed (completed != 0) or not completed again (0). Returns 0 or VORNA_E_BAD_TASK.
int vorna_table_set_completed(int32_t task_id, int32_t completed);
// Wakes everyone waiting on the entry; returns the value that its thread hands to vorna_thread_exit.
// If the entry is completed, the notify releases its waiters, now and later, until it is
// marked not completed; a notify on an entry that is not completed releases nobody.
// Returns the entry's successor count at the time of the call, as an integer in a
// pointer (intptr_t), so the task thread's result tells its starter how many successors
// were still counted; null for an unknown id.
void* vorna_table_notify(int32_t task_id);

// For the program that starts a task: a new table entry with the given successor count,
// not completed; returns 0 and stores its id, or an error code.
int vorna_table_create(int32_t* task_id, int32_t succ);
// Blocks until the entry has been marked completed and notified. Returns 0, or an error code.
// An entry completed and notified before the call does not block.
int vorna_table_wait_completed(int32_t task_id);

#ifdef __cplusplus
}
#endif
