// std_dry_private T P: the private-state twin's work on plain std::thread, the peer that
// shows what a thread runtime can reach at best: T threads, each on a copy of the
// benchmark's variables of its own, each running P iterations of the loop body in a row
// with the loop's private variables of its own, as a chunk worker does; then the same
// final check over every copy. Prints and exits as dry T P.
#include <cstdint>
#include <cstdio>
#include <system_error>
#include <thread>
#include <vector>

#include "dhry_loop_body.h"
#include "dhry_private.h"
#include "parallel_args.h"
#include "program_args.h"

namespace {

const char* const program = "std_dry_private";

void run_share(int32_t per_thread) {
  dhry_private_begin();
  int32_t IntPriv1 = 0;
  int32_t IntPriv2 = 0;
  int32_t IntPriv3 = 0;
  int32_t EnumPriv = 0;
  alignas(dhry_text_align) char Str1Priv[dhry_text_size] = "DHRYSTONE PROGRAM, 1'ST STRING";
  alignas(dhry_text_align) char Str2Priv[dhry_text_size] = {};
  char Char2Priv = 0;
  for (int64_t i = 0; i < per_thread; ++i) {
    dhry_loop_body(IntPriv1, IntPriv2, IntPriv3, EnumPriv, Str1Priv, Str2Priv, Char2Priv);
  }
  dhry_private_end();
}

}  // namespace

int main(int argc, char** argv) {
  int32_t threads = 0;
  int32_t per_thread = 0;
  if (!parallel_args(argc, argv, program, &threads, &per_thread)) {
    return usage_exit_status;
  }
  std::vector<std::thread> team;
  team.reserve(static_cast<size_t>(threads));
  for (int32_t k = 0; k < threads; ++k) {
    // std::thread reports a failed start only by throwing; it becomes a message here.
    try {
      team.emplace_back(run_share, per_thread);
    } catch (const std::system_error& e) {
      std::fprintf(stderr, "%s: cannot start thread %d: %s\n", program, static_cast<int>(k), e.what());
      return 255;
    }
  }
  for (std::thread& t : team) {
    t.join();
  }
  return parallel_outcome(program, threads, per_thread);
}
