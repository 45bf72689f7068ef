// bench_region_overhead ROUNDS SEQ TM1 TM2: the cost of the region and the runtime, start-up
// included: the parallel program at T = 1 against the sequential program on the same N,
// at N = 1,000,000 (about 30 ms) in 3 x ROUNDS rounds and at a large N (calibrated to about
// a second of sequential run) in ROUNDS rounds, every round running the three in an order
// shuffled afresh (a 30 ms run's rate moves by a third from run to run on a shared machine,
// hence the more rounds). Prints each round's rates and ratios and the medians of the
// ratios against the target, at least 0.97; then the rates at T = 1, 2, 4 and 8 for one
// fixed total next to the ideal, T x the sequential rate.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "figure_text.h"
#include "series_stats.h"
#include "timed_rounds.h"

namespace {

const char* const tool = "bench_region_overhead";

// The rate of each run of `program threads per_thread`, `rounds` rounds beside the others.
bool rates_of(const std::vector<TimedProgram>& programs, const std::vector<double>& iterations, int rounds,
              std::vector<std::vector<double>>* rates) {
  TimedRounds runs;
  std::string error;
  if (!timed_rounds_run(programs, rounds, false, &runs, &error)) {
    std::fprintf(stderr, "%s: %s\n", tool, error.c_str());
    return false;
  }
  rates->assign(programs.size(), {});
  for (size_t p = 0; p < programs.size(); ++p)
    for (const TimedRun& run : runs[p]) (*rates)[p].push_back(iterations[p] / (run.wall_ms / 1e3));
  return true;
}

TimedProgram program_on(const char* name, const char* path, int64_t threads, int64_t per_thread) {
  return {name, {path, std::to_string(threads), std::to_string(per_thread)}};
}

// The T = 1 table for n; returns the line of its medians against the target.
bool t1_rounds(char** argv, int64_t n, int rounds, std::string* summary) {
  std::vector<std::vector<double>> rates;
  const double iterations = static_cast<double>(n);
  if (!rates_of({program_on("seq", argv[2], 1, n), program_on("tm1", argv[3], 1, n), program_on("tm2", argv[4], 1, n)},
                {iterations, iterations, iterations}, rounds, &rates))
    return false;
  std::printf("T = 1 against sequential, N = %lld, %d rounds (Dhrystones per second)\n", static_cast<long long>(n),
              rounds);
  std::printf("%-6s %12s %12s %12s %8s %8s\n", "round", "seq", "tm1", "tm2", "tm1/seq", "tm2/seq");
  const std::vector<double> q1 = paired_ratios(rates[1], rates[0]), q2 = paired_ratios(rates[2], rates[0]);
  for (size_t r = 0; r < static_cast<size_t>(rounds); ++r) {
    std::printf("%-6zu %12.0f %12.0f %12.0f %8.3f %8.3f\n", r + 1, rates[0][r], rates[1][r], rates[2][r], q1[r], q2[r]);
  }
  const double m1 = stats_median(q1), m2 = stats_median(q2);
  char line[160];
  std::snprintf(line, sizeof line, "N = %-10lld median tm1/seq %.3f (%s), tm2/seq %.3f (%s); target >= 0.97",
                static_cast<long long>(n), m1, m1 >= 0.97 ? "met" : "MISSED", m2, m2 >= 0.97 ? "met" : "MISSED");
  *summary = line;
  std::printf("\n");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 0;
  if (argc != 5 || !positive_arg(tool, "ROUNDS", argv[1], &rounds)) {
    std::fputs("usage: bench_region_overhead ROUNDS SEQ TM1 TM2\n", stderr);
    return 2;
  }
  // The large N: grown until a sequential run takes a tenth of a second, then scaled to one.
  int64_t large = 1000000;
  double rate = 0;
  for (;;) {
    std::vector<std::vector<double>> rates;
    if (!rates_of({program_on("seq", argv[2], 1, large)}, {static_cast<double>(large)}, 1, &rates)) return 1;
    rate = rates[0][0];
    if (static_cast<double>(large) / rate >= 0.1 || large > INT32_MAX / 4) break;
    large *= 4;
  }
  large = static_cast<int64_t>(std::min(rate, static_cast<double>(INT32_MAX)));
  std::vector<std::string> summary(2);
  if (!t1_rounds(argv, 1000000, 3 * rounds, &summary[0]) || !t1_rounds(argv, large, rounds, &summary[1])) return 1;
  for (const std::string& line : summary) std::printf("%s\n", line.c_str());
  std::printf("\n");

  // Scaling for a fixed total: every worker writes the same shared cache lines, so the rates
  // fall short of the ideal once T > 1.
  const int64_t total = std::min<int64_t>(large / 8 * 8, 8000000);
  std::vector<TimedProgram> programs = {program_on("seq", argv[2], 1, total)};
  std::vector<double> iterations = {static_cast<double>(total)};
  const int64_t thread_counts[] = {1, 2, 4, 8};
  for (int64_t t : thread_counts) {
    for (int k = 0; k < 2; ++k) {
      programs.push_back(program_on(k == 0 ? "tm1" : "tm2", argv[3 + k], t, total / t));
      const int64_t per = total / t;
      iterations.push_back(static_cast<double>(t * per));
    }
  }
  std::vector<std::vector<double>> rates;
  if (!rates_of(programs, iterations, 1, &rates)) return 1;
  std::printf("Scaling: total N = %lld; sequential rate %.0f\n", static_cast<long long>(total), rates[0][0]);
  std::printf("%-4s %14s %14s %14s\n", "T", "tm1", "tm2", "ideal");
  for (size_t k = 0; k < 4; ++k) {
    std::printf("%-4lld %14.0f %14.0f %14.0f\n", static_cast<long long>(thread_counts[k]), rates[1 + 2 * k][0],
                rates[2 + 2 * k][0], static_cast<double>(thread_counts[k]) * rates[0][0]);
  }
  return output_flushed(tool) ? 0 : 1;
}
