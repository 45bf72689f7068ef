// dry T P: T chunks of P iterations of the Dhrystone main loop through the region
// dry_Loop2, at most T outstanding at once, then the final-state check for T x P.
#include <cstdint>
#include <cstdio>

#include <malloc.h>

#include "dhry_check.h"
#include "dhry_setup.h"
#include "dry_Loop2.h"
#include "program_args.h"
#include "vorna.h"

int32_t __NUMTHREADS_dry = 1;

namespace {

const char* const program = "dry";
const char* const synopsis =
    "T P   (T: threads, from 1 to 2147483647; P: iterations per thread, from 0 to 2147483647)";

// The region hands this to every chunk; nothing reads it, so any fixed word will do.
constexpr uint32_t region_data_word = 0x44525931u;

// The region's entry as a runtime thread's start routine: the argument is the task id.
void* region_start(void* task) {
  dry_Loop2(static_cast<int32_t>(reinterpret_cast<intptr_t>(task)));
  return nullptr;
}

bool parse_arg(const char* text, const char* what, int32_t least, int32_t* value) {
  if (!parse_int32(text, value)) {
    print_usage(program, synopsis, "%s '%s' is not a decimal 32-bit integer", what, text);
    return false;
  }
  if (*value < least) {
    print_usage(program, synopsis, "%s %d is less than %d", what, static_cast<int>(*value),
                static_cast<int>(least));
    return false;
  }
  return true;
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
  if (argc != 3) {
    print_usage(program, synopsis, "expected 2 arguments, got %d", argc - 1);
    return USAGE_EXIT_STATUS;
  }
  int32_t threads = 0;
  int32_t per_thread = 0;
  if (!parse_arg(argv[1], "the thread count", 1, &threads) ||
      !parse_arg(argv[2], "the iterations per thread", 0, &per_thread)) {
    return USAGE_EXIT_STATUS;
  }

  __NUMTHREADS_dry = threads;
  loop_cntrl = threads;
  list = per_thread;
  dry_Loop2_data = region_data_word;
  dhry_setup();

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

  const int64_t iterations = static_cast<int64_t>(threads) * per_thread;
  // With more than one worker outstanding at a time, workers ran concurrently.
  const bool concurrent = threads > 1;
  if (!dhry_check_final_state(iterations, concurrent, stderr)) {
    std::fprintf(stderr, "%s: wrong final state after %d x %d iterations\n", program,
                 static_cast<int>(threads), static_cast<int>(per_thread));
    return 1;
  }
  return 0;
}
