// dry 1 N [FILE]: N iterations of the Dhrystone main loop, then the final-state check.
// With FILE, the program writes a trace of one record (id 0, parent -1) for its main
// loop after the check. Built with TV2_NO_TRACE it takes no FILE and has no trace code,
// the yardstick of bench/trace_cost.sh.
#include <cstdint>
#include <cstdio>

#include "dhry_check.h"
#include "dhry_main_loop.h"
#include "dhry_setup.h"
#include "program_args.h"
#include "program_trace.h"

#ifdef DHRY_PRIVATE_STATE
#include "dhry_private.h"
#endif

namespace {

const char* const program = "dry";
#ifdef TV2_NO_TRACE
constexpr bool trace_built = false;
const char* const synopsis = "1 N   (N: iterations, a decimal integer from 0 to 2147483647)";
#else
constexpr bool trace_built = true;
const char* const synopsis =
    "1 N [FILE]   (N: iterations, a decimal integer from 0 to 2147483647;"
    " FILE: write a trace of the run there, exit status 3 if it cannot be written)";
static_assert(trace_exit_status == 3, "the usage text names the status");
#endif

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && (!trace_built || argc != 4)) {
    print_usage(program, synopsis, trace_built ? "expected 2 or 3 arguments, got %d" : "expected 2 arguments, got %d",
                argc - 1);
    return usage_exit_status;
  }
  int32_t first = 0;
  if (!parse_int32(argv[1], &first) || first != 1) {
    print_usage(program, synopsis, "the first argument must be 1, not '%s'", argv[1]);
    return usage_exit_status;
  }
  int32_t iterations = 0;
  if (!parse_int32(argv[2], &iterations)) {
    print_usage(program, synopsis, "'%s' is not a decimal 32-bit integer", argv[2]);
    return usage_exit_status;
  }
  if (iterations < 0) {
    print_usage(program, synopsis, "the iteration count %d is negative", static_cast<int>(iterations));
    return usage_exit_status;
  }
  const char* const trace_path = trace_built && argc == 4 ? argv[3] : nullptr;
  if (trace_path != nullptr && *trace_path == '\0') {
    print_usage(program, synopsis, "the trace file name is empty");
    return usage_exit_status;
  }

#ifdef DHRY_PRIVATE_STATE
  // The private-state twin: the one thread runs on one copy, checked as every copy is.
  dhry_private_begin();
#else
  dhry_setup();
#endif
  vorna_trace_record loop{0, -1, 0, 0, 0, -1, -1};
  if (trace_path != nullptr) {
    vorna_trace_span_begin(&loop);
  }
  dhry_main_loop(iterations);
  if (trace_path != nullptr) {
    vorna_trace_span_end(&loop);
  }
#ifdef DHRY_PRIVATE_STATE
  dhry_private_end();
  const bool right = dhry_private_check_final_state(1, iterations, stderr);
#else
  const bool right = dhry_check_final_state(iterations, false, stderr);
#endif
  if (!right) {
    std::fprintf(stderr, "%s: wrong final state after %d iterations\n", program, static_cast<int>(iterations));
  }
  if (trace_path != nullptr && !program_trace_write(program, trace_path, {loop}) && right) {
    return trace_exit_status;
  }
  return right ? 0 : 1;
}
