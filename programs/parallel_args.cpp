#include "parallel_args.h"

#include <cstdio>

#include "dhry_check.h"
#ifdef DHRY_PRIVATE_STATE
#include "dhry_private.h"
#endif
#include "program_args.h"

namespace {

const char* const synopsis = "T P   (T: threads, from 1 to 2147483647; P: iterations per thread, from 0 to 2147483647)";
const char* const traced_synopsis =
    "T P [FILE]   (T: threads, from 1 to 2147483647; P: iterations per thread, from 0 to 2147483647;"
    " FILE: write a trace of the run there, exit status 3 if it cannot be written)";
static_assert(trace_exit_status == 3, "the usage text names the status");

bool parse_arg(const char* program, const char* usage, const char* text, const char* what, int32_t least,
               int32_t* value) {
  if (!parse_int32(text, value)) {
    print_usage(program, usage, "%s '%s' is not a decimal 32-bit integer", what, text);
    return false;
  }
  if (*value < least) {
    print_usage(program, usage, "%s %d is less than %d", what, static_cast<int>(*value), static_cast<int>(least));
    return false;
  }
  return true;
}

bool parse_counts(char** argv, const char* program, const char* usage, int32_t* threads, int32_t* per_thread) {
  return parse_arg(program, usage, argv[1], "the thread count", 1, threads) &&
         parse_arg(program, usage, argv[2], "the iterations per thread", 0, per_thread);
}

}  // namespace

bool parallel_args(int argc, char** argv, const char* program, int32_t* threads, int32_t* per_thread) {
  if (argc != 3) {
    print_usage(program, synopsis, "expected 2 arguments, got %d", argc - 1);
    return false;
  }
  return parse_counts(argv, program, synopsis, threads, per_thread);
}

bool parallel_args_traced(int argc, char** argv, const char* program, int32_t* threads, int32_t* per_thread,
                          const char** trace_path) {
  if (argc != 3 && argc != 4) {
    print_usage(program, traced_synopsis, "expected 2 or 3 arguments, got %d", argc - 1);
    return false;
  }
  if (!parse_counts(argv, program, traced_synopsis, threads, per_thread)) {
    return false;
  }
  *trace_path = argc == 4 ? argv[3] : nullptr;
  if (*trace_path != nullptr && **trace_path == '\0') {
    print_usage(program, traced_synopsis, "the trace file name is empty");
    return false;
  }
  return true;
}

int parallel_outcome(const char* program, int32_t threads, int32_t per_thread) {
#ifdef DHRY_PRIVATE_STATE
  // Every copy on its own: threads of them ran per_thread iterations, any others none.
  if (!dhry_private_check_final_state(threads, per_thread, stderr)) {
#else
  const int64_t iterations = static_cast<int64_t>(threads) * per_thread;
  // With more than one worker outstanding at a time, workers ran concurrently.
  const bool concurrent = threads > 1;
  if (!dhry_check_final_state(iterations, concurrent, stderr)) {
#endif
    std::fprintf(stderr, "%s: wrong final state after %d x %d iterations\n", program, static_cast<int>(threads),
                 static_cast<int>(per_thread));
    return 1;
  }
  return 0;
}
