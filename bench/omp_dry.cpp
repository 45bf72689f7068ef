// omp_dry T P: the parallel program's work, T x P iterations of the Dhrystone main loop
// on the same procedures and shared variables, as one OpenMP parallel for of T threads
// instead of the region on a runtime: each thread runs P iterations in a row with the
// loop's private variables of its own, as a chunk worker does. Prints and exits as dry T P.
// Built on the private-state twin as well: every thread of the team then runs on a copy of
// the benchmark's variables of its own, taken before its share of the loop.
#include <omp.h>

#include <cstdint>
#include <cstdio>

#include "dhry_loop_body.h"
#include "dhry_setup.h"
#include "parallel_args.h"
#include "program_args.h"

#ifdef DHRY_PRIVATE_STATE
#include "dhry_private.h"
#endif

namespace {

const char* const program = "omp_dry";

}  // namespace

int main(int argc, char** argv) {
  int32_t threads = 0;
  int32_t per_thread = 0;
  if (!parallel_args(argc, argv, program, &threads, &per_thread)) {
    return usage_exit_status;
  }
#ifndef DHRY_PRIVATE_STATE
  dhry_setup();
#endif

  const int64_t total = static_cast<int64_t>(threads) * per_thread;
  int team = 0;
#pragma omp parallel num_threads(threads)
  {
#ifdef DHRY_PRIVATE_STATE
    dhry_private_begin();
#endif
    int32_t IntPriv1 = 0;
    int32_t IntPriv2 = 0;
    int32_t IntPriv3 = 0;
    int32_t EnumPriv = 0;
    alignas(dhry_text_align) char Str1Priv[dhry_text_size] = "DHRYSTONE PROGRAM, 1'ST STRING";
    alignas(dhry_text_align) char Str2Priv[dhry_text_size] = {};
    char Char2Priv = 0;
#pragma omp master
    team = omp_get_num_threads();
#pragma omp for schedule(static)
    for (int64_t i = 0; i < total; ++i) {
      dhry_loop_body(IntPriv1, IntPriv2, IntPriv3, EnumPriv, Str1Priv, Str2Priv, Char2Priv);
    }
#ifdef DHRY_PRIVATE_STATE
    dhry_private_end();
#endif
  }
  if (team != threads) {
    std::fprintf(stderr, "%s: OpenMP gave a team of %d threads, not %d\n", program, team, static_cast<int>(threads));
    return 1;
  }
  return parallel_outcome(program, threads, per_thread);
}
