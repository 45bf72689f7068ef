// dry T P: T chunks of P iterations of the Dhrystone main loop through the region
// dry_Loop2, at most T outstanding at once, then the final-state check for T x P.
#include <cstdint>
#include <cstdio>

#include <malloc.h>

#include "dhry_setup.h"
#include "dry_Loop2.h"
#include "parallel_args.h"
#include "program_args.h"
#include "vorna.h"

#ifdef DHRY_PRIVATE_STATE
#include "dhry_private.h"
#endif

int32_t __NUMTHREADS_dry = 1;

namespace {

const char* const program = "dry";

// The region hands this to every chunk; nothing reads it, so any fixed word will do.
constexpr uint32_t region_data_word = 0x44525931u;

// The region's entry as a runtime thread's start routine: the argument is the task id.
void* region_start(void* task) {
  dry_Loop2(static_cast<int32_t>(reinterpret_cast<intptr_t>(task)));
  return nullptr;
}

int runtime_failure(const char* what, int code) {
  std::fprintf(stderr, "%s: %s: %s\n", program, what, vorna_error_msg(code));
  return 255;
}

}  // namespace

int main(int argc, char** argv) {
  // The region thread's few allocations come from the process's one arena: a thread's
  // first allocation would otherwise set up an arena of its own, some 30 us of start-up
  // that the sequential program does not have.
  mallopt(M_ARENA_MAX, 1);
  int32_t threads = 0;
  int32_t per_thread = 0;
  if (!parallel_args(argc, argv, program, &threads, &per_thread)) {
    return USAGE_EXIT_STATUS;
  }

  __NUMTHREADS_dry = threads;
  loop_cntrl = threads;
  list = per_thread;
  dry_Loop2_data = region_data_word;
#ifdef DHRY_PRIVATE_STATE
  // The private-state twin: every runtime thread, the region's included, starts on a
  // fresh copy of its own and hands it in at its end, before its joiner returns.
  vorna_thread_observe(dhry_private_begin, dhry_private_end);
#else
  dhry_setup();
#endif

  int32_t task = 0;
  int rc = vorna_table_create(&task, 1);
  if (rc != 0) {
    return runtime_failure("cannot create the task entry", rc);
  }
  vorna_thread_t region;
  rc = vorna_thread_spawn(&region, region_start, reinterpret_cast<void*>(static_cast<intptr_t>(task)));
  if (rc != 0) {
    return runtime_failure("cannot start the region", rc);
  }
  rc = vorna_table_wait_completed(task);
  if (rc != 0) {
    return runtime_failure("cannot wait for the region", rc);
  }
  vorna_thread_join(&region);
  vorna_thread_destroy(&region);

  return parallel_outcome(program, threads, per_thread);
}
