// vorna_error_msg: one fixed text per error code.
#include "vorna.h"

// The texts are string literals, so callers never free them, and the result is never null, which
// lets dry_Loop2 pass it straight to %s.
const char* vorna_error_msg(int code) {
  switch (code) {
    case VORNA_OK: return "no error";
    case VORNA_E_INVALID: return "invalid argument: a null slot, start routine or task id pointer";
    case VORNA_E_NO_KERNEL_THREAD: return "cannot create a kernel thread: out of memory or a system limit reached";
    case VORNA_E_NO_MEMORY: return "the thread runtime is out of memory";
    case VORNA_E_TOO_MANY: return "too many runtime threads: every thread handle is in use";
    case VORNA_E_BAD_HANDLE: return "not a runtime thread handle: never issued, or already destroyed";
    // slot_join_begin also gives this while another join is still in progress, since it refuses
    // any live state but SLOT_RUNNING.
    case VORNA_E_JOINED: return "the runtime thread has already been joined";
    // Also covers a join still under way: find_joined accepts only SLOT_JOINED.
    case VORNA_E_NOT_JOINED: return "the runtime thread has not been joined yet";
    case VORNA_E_SELF_JOIN: return "a runtime thread cannot join itself";
    case VORNA_E_SHUT_DOWN: return "the thread runtime has shut down: the process is exiting";
    case VORNA_E_BAD_TASK: return "no task table entry has this id";
    case VORNA_E_SUCC_RANGE: return "the successor count would leave the 32-bit range";
  }
  return "unknown thread runtime error code";
}
