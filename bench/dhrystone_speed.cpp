// bench_dhrystone_speed DRY DRY_PLAIN [ITERATIONS] [ROUNDS]: the sequential program on
// relaxed atomics (run/seq/dry) against the plain, non-atomic build of the same procedures,
// ROUNDS rounds each (default 5) of `1 ITERATIONS` (default 50,000,000) in an order shuffled
// afresh; prints the best rate of each and their ratio, then, when valgrind is found, the
// instructions per iteration of each, from the difference between two iteration counts.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "instructions.h"
#include "timed_rounds.h"

namespace {

const char* const tool = "bench_dhrystone_speed";

bool per_iteration(const std::string& program, double* count) {
  constexpr int64_t small = 100000, large = 200000;
  int64_t lo = 0, hi = 0;
  std::string error;
  if (!instructions_counted({program, "1", std::to_string(small)}, &lo, &error) ||
      !instructions_counted({program, "1", std::to_string(large)}, &hi, &error)) {
    std::fprintf(stderr, "%s: %s\n", tool, error.c_str());
    return false;
  }
  *count = static_cast<double>(hi - lo) / (large - small);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int n = 50000000, rounds = 5;
  if (argc < 3 || argc > 5 || (argc > 3 && !positive_arg(tool, "ITERATIONS", argv[3], &n)) ||
      (argc > 4 && !positive_arg(tool, "ROUNDS", argv[4], &rounds))) {
    std::fputs("usage: bench_dhrystone_speed DRY DRY_PLAIN [ITERATIONS] [ROUNDS]\n", stderr);
    return 2;
  }
  const std::string count = std::to_string(n);
  TimedRounds runs;
  std::string error;
  if (!timed_rounds_run({{"atomic", {argv[1], "1", count}}, {"plain", {argv[2], "1", count}}}, rounds, false, &runs,
                        &error)) {
    std::fprintf(stderr, "%s: %s\n", tool, error.c_str());
    return 1;
  }
  double best[2];
  for (size_t k = 0; k < 2; ++k) {
    const std::vector<double> walls = timed_walls(runs[k]);
    best[k] = *std::min_element(walls.begin(), walls.end());
  }
  const double ra = n / (best[0] / 1e3), rp = n / (best[1] / 1e3);
  std::printf("iterations %d, best of %d shuffled runs each\n", n, rounds);
  std::printf("  atomic  %12.0f Dhrystones/s  (%.2f ns per iteration)\n", ra, best[0] * 1e6 / n);
  std::printf("  plain   %12.0f Dhrystones/s  (%.2f ns per iteration)\n", rp, best[1] * 1e6 / n);
  std::printf("  rate ratio atomic/plain %.3f\n", ra / rp);
  if (!valgrind_found()) {
    std::printf("valgrind not found: no instruction counts\n");
    return output_flushed(tool) ? 0 : 1;
  }
  double ia = 0, ip = 0;
  if (!per_iteration(argv[1], &ia) || !per_iteration(argv[2], &ip)) return 1;
  std::printf("instructions per iteration (callgrind, 200000 minus 100000 iterations)\n");
  std::printf("  atomic  %.1f\n", ia);
  std::printf("  plain   %.1f\n", ip);
  std::printf("  instruction ratio atomic/plain %.3f\n", ia / ip);
  return output_flushed(tool) ? 0 : 1;
}
