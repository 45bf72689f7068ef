// dry T P [FILE]: T chunks of P iterations of the Dhrystone main loop through the region
// dry_Loop2, at most T outstanding at once, then the final-state check for T x P. With
// FILE, the runtime records its T + 1 threads (the region's and the chunks') and the
// program writes the trace to FILE after the check. Built with TV2_NO_TRACE it takes no
// FILE and has no trace code, the yardstick of bench/trace_cost.sh.
#include <cstdint>
#include <cstdio>

#include <malloc.h>

#include "dhry_setup.h"
#include "dry_Loop2.h"
#include "parallel_args.h"
#include "program_args.h"
#include "program_trace.h"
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
#ifdef TV2_NO_TRACE
  constexpr const char* trace_path = nullptr;
  if (!parallel_args(argc, argv, program, &threads, &per_thread)) {
    return usage_exit_status;
  }
#else
  const char* trace_path = nullptr;
  if (!parallel_args_traced(argc, argv, program, &threads, &per_thread, &trace_path)) {
    return usage_exit_status;
  }
#endif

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

  if (trace_path != nullptr && !runtime_trace_start(program, trace_path, int64_t{threads} + 1)) {
    return trace_exit_status;
  }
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

  const int outcome = parallel_outcome(program, threads, per_thread);
  if (trace_path != nullptr && !runtime_trace_write(program, trace_path) && outcome == 0) {
    return trace_exit_status;
  }
  return outcome;
}
