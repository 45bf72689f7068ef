/*
 * Defines the benchmark's state: one shared structure, or a per-thread pointer.
 */
#include "dhry_globals.h"

#ifdef DHRY_PRIVATE_STATE
constinit thread_local DhryGlobals* dhry_state = nullptr;
#else
DhryGlobals dhry_globals;
#endif
