// dry 1 N: N iterations of the Dhrystone main loop, then the final-state check.
#include <cstdint>
#include <cstdio>

#include "dhry_check.h"
#include "dhry_main_loop.h"
#include "dhry_setup.h"
#include "program_args.h"

#ifdef DHRY_PRIVATE_STATE
#include "dhry_private.h"
#endif

namespace {

const char* const program = "dry";
const char* const synopsis = "1 N   (N: iterations, a decimal integer from 0 to 2147483647)";

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    print_usage(program, synopsis, "expected 2 arguments, got %d", argc - 1);
    return USAGE_EXIT_STATUS;
  }
  int32_t first = 0;
  if (!parse_int32(argv[1], &first) || first != 1) {
    print_usage(program, synopsis, "the first argument must be 1, not '%s'", argv[1]);
    return USAGE_EXIT_STATUS;
  }
  int32_t iterations = 0;
  if (!parse_int32(argv[2], &iterations)) {
    print_usage(program, synopsis, "'%s' is not a decimal 32-bit integer", argv[2]);
    return USAGE_EXIT_STATUS;
  }
  if (iterations < 0) {
    print_usage(program, synopsis, "the iteration count %d is negative", static_cast<int>(iterations));
    return USAGE_EXIT_STATUS;
  }

#ifdef DHRY_PRIVATE_STATE
  // The private-state twin: the one thread runs on one copy, checked as every copy is.
  dhry_private_begin();
  dhry_main_loop(iterations);
  dhry_private_end();
  if (!dhry_private_check_final_state(1, iterations, stderr)) {
#else
  dhry_setup();
  dhry_main_loop(iterations);
  if (!dhry_check_final_state(iterations, false, stderr)) {
#endif
    std::fprintf(stderr, "%s: wrong final state after %d iterations\n", program, static_cast<int>(iterations));
    return 1;
  }
  return 0;
}
