// The final check of a private-state run: every copy on its own, then the copies together.
#include <algorithm>
#include <cinttypes>
#include <vector>

#include "dhry_private.h"
#include "dhry_private_copies.h"

bool dhry_private_check_final_state(int32_t threads, int32_t per_thread, FILE* out) {
  std::vector<const RetiredCopy*> copies;
  for (KernelThreadCopies* kernel = private_kernel_threads(); kernel != nullptr; kernel = kernel->next) {
    for (int64_t k = 0; k < kernel->count; ++k) {
      copies.push_back(&kernel->retired[k]);
    }
  }
  std::sort(copies.begin(), copies.end(),
            [](const RetiredCopy* a, const RetiredCopy* b) { return a->number < b->number; });
  bool ok = true;

  const int64_t handed_out = private_copies_handed_out();
  if (handed_out != static_cast<int64_t>(copies.size())) {
    std::fprintf(out, "copies: %" PRId64 " handed out, %zu retired\n", handed_out, copies.size());
    ok = false;
  }

  // Each copy was checked against the state its own count leaves when it was retired.
  // Nothing is shared, so the second record's IntComp is exactly 18 after a run, as in a
  // sequential one.
  int64_t total = 0;
  int64_t full = 0;  // copies that ran per_thread iterations
  for (const RetiredCopy* copy : copies) {
    if (copy->differences != nullptr) {
      std::fputs(copy->differences, out);
      ok = false;
    }
    if (copy->iterations == per_thread && per_thread > 0) {
      ++full;
    } else if (copy->iterations != 0) {
      if (per_thread > 0) {
        std::fprintf(out, "copy %" PRId64 " ran %" PRId64 " iterations, expected %d or 0\n", copy->number,
                     copy->iterations, static_cast<int>(per_thread));
      } else {
        std::fprintf(out, "copy %" PRId64 " ran %" PRId64 " iterations, expected 0\n", copy->number, copy->iterations);
      }
      ok = false;
    }
    total += copy->iterations;
  }

  if (per_thread > 0 && full != threads) {
    std::fprintf(out, "copies that ran %d iterations: %" PRId64 ", expected %d\n", static_cast<int>(per_thread), full,
                 static_cast<int>(threads));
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
