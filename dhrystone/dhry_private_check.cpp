// The final check of a private-state run: every copy on its own, then the copies together.
#include <algorithm>
#include <cinttypes>
#include <vector>

#include "dhry_check.h"
#include "dhry_private.h"
#include "dhry_private_copies.h"

namespace {

// The iterations the calling thread's copy ran: its counter starts at 10 and every
// iteration adds 1, with 32-bit wrap-around. A thread runs fewer than 2^32, so the count
// is exact.
int64_t iterations_ran() { return static_cast<uint32_t>(static_cast<uint32_t>(Array2Glob[8][7]) - 10u); }

}  // namespace

bool dhry_private_check_final_state(int32_t threads, int32_t per_thread, FILE* out) {
  std::vector<PrivateCopy*> copies;
  for (PrivateCopy* copy = private_retired_copies(); copy != nullptr; copy = copy->next) {
    copies.push_back(copy);
  }
  std::sort(copies.begin(), copies.end(), [](PrivateCopy* a, PrivateCopy* b) { return a->number < b->number; });
  bool ok = true;

  const int64_t handed_out = private_copies_handed_out();
  if (handed_out != static_cast<int64_t>(copies.size())) {
    std::fprintf(out, "copies: %" PRId64 " handed out, %zu retired\n", handed_out, copies.size());
    ok = false;
  }

  // Each copy against the state its own count leaves. Nothing is shared, so the second
  // record's IntComp is exactly 18 after a run, as in a sequential one.
  DhryGlobals* const held = dhry_state;
  int64_t total = 0;
  int64_t full = 0;  // copies that ran per_thread iterations
  for (PrivateCopy* copy : copies) {
    dhry_state = &copy->state;
    const int64_t ran = iterations_ran();
    char prefix[40];
    std::snprintf(prefix, sizeof prefix, "copy %" PRId64 ": ", copy->number);
    ok &= dhry_check_final_state_named(ran, false, prefix, out);
    if (ran == per_thread && per_thread > 0) {
      ++full;
    } else if (ran != 0) {
      if (per_thread > 0) {
        std::fprintf(out, "copy %" PRId64 " ran %" PRId64 " iterations, expected %d or 0\n", copy->number, ran,
                     static_cast<int>(per_thread));
      } else {
        std::fprintf(out, "copy %" PRId64 " ran %" PRId64 " iterations, expected 0\n", copy->number, ran);
      }
      ok = false;
    }
    total += ran;
  }
  dhry_state = held;

  if (per_thread > 0 && full != threads) {
    std::fprintf(out, "copies that ran %d iterations: %" PRId64 ", expected %d\n", static_cast<int>(per_thread),
                 full, static_cast<int>(threads));
    ok = false;
  } else if (per_thread == 0 && static_cast<int64_t>(copies.size()) < threads) {
    std::fprintf(out, "copies: %zu retired, expected at least %d\n", copies.size(), static_cast<int>(threads));
    ok = false;
  }
  const int64_t expected = static_cast<int64_t>(threads) * per_thread;
  if (total != expected) {
    std::fprintf(out, "the copies ran %" PRId64 " iterations in all, expected %d x %d = %" PRId64 "\n", total,
                 static_cast<int>(threads), static_cast<int>(per_thread), expected);
    ok = false;
  }
  return ok;
}
