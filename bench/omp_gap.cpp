// bench_omp_gap ROUNDS TOTAL TM1 TM2 OMP: the parallel program on tm1 and tm2 against its
// OpenMP peer at T = 2, 4 and 8 on TOTAL iterations in all (P = TOTAL / T), every program
// at every T once per round, in an order shuffled afresh each round (timed_rounds.h).
// Prints every run's rate, then per T the medians with their ranges and the ratios of the
// medians, ours over OpenMP's; last each program's slow mode alone: its runs below twice
// the slowest run of all three at that T (the rates at T > 1 fall into a slow and a fast
// mode with where the threads land), their median and count.
#include <cstdio>
#include <string>
#include <vector>

#include "figure_text.h"
#include "series_stats.h"
#include "timed_rounds.h"

namespace {

const char* const tool = "bench_omp_gap";
const char* const names[] = {"tm1", "tm2", "omp"};
const int thread_counts[] = {2, 4, 8};

std::string millions(const std::vector<double>& rates) {
  const Spread s = stats_spread(rates);
  char text[64];
  std::snprintf(text, sizeof text, "%5.2f M (%.2f-%.2f)", s.median / 1e6, s.min / 1e6, s.max / 1e6);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 0, total = 0;
  if (argc != 6 || !positive_arg(tool, "ROUNDS", argv[1], &rounds) || !positive_arg(tool, "TOTAL", argv[2], &total)) {
    std::fputs("usage: bench_omp_gap ROUNDS TOTAL TM1 TM2 OMP\n", stderr);
    return 2;
  }
  // Program k * 3 + j is names[j] at thread_counts[k].
  std::vector<TimedProgram> programs;
  std::vector<double> iterations;
  for (int t : thread_counts) {
    const int per = total / t;
    for (int j = 0; j < 3; ++j) {
      programs.push_back({names[j], {argv[3 + j], std::to_string(t), std::to_string(per)}});
      iterations.push_back(static_cast<double>(t) * per);
    }
  }
  TimedRounds runs;
  std::string error;
  if (!timed_rounds_run(programs, rounds, false, &runs, &error)) {
    std::fprintf(stderr, "%s: %s\n", tool, error.c_str());
    return 1;
  }
  std::vector<std::vector<double>> rates(programs.size());
  for (size_t p = 0; p < programs.size(); ++p)
    for (const TimedRun& run : runs[p]) rates[p].push_back(iterations[p] / (run.wall_ms / 1e3));

  std::printf("Rates in Dhrystones per second, total N = %d, %d rounds\n", total, rounds);
  std::printf("%-6s %-3s %12s %12s %12s\n", "round", "T", "tm1", "tm2", "omp");
  for (int r = 0; r < rounds; ++r) {
    for (size_t k = 0; k < 3; ++k) {
      std::printf("%-6d %-3d", r + 1, thread_counts[k]);
      for (size_t j = 0; j < 3; ++j) std::printf(" %12.0f", rates[k * 3 + j][static_cast<size_t>(r)]);
      std::printf("\n");
    }
  }
  std::printf("\nMedians over %d rounds (minimum-maximum); ratio = our median / OpenMP's\n", rounds);
  std::printf("%-3s %-22s %-22s %-22s %8s %8s\n", "T", "tm1", "tm2", "omp", "tm1/omp", "tm2/omp");
  for (size_t k = 0; k < 3; ++k) {
    const double omp = stats_median(rates[k * 3 + 2]);
    std::printf("%-3d %-22s %-22s %-22s %8s %8s\n", thread_counts[k], millions(rates[k * 3]).c_str(),
                millions(rates[k * 3 + 1]).c_str(), millions(rates[k * 3 + 2]).c_str(),
                ratio_text(stats_median(rates[k * 3]), omp).c_str(),
                ratio_text(stats_median(rates[k * 3 + 1]), omp).c_str());
  }
  std::printf("\nSlow mode: the runs below twice the slowest of all three at that T; their median (count)\n");
  std::printf("%-3s %-16s %-16s %-16s %8s %8s\n", "T", "tm1", "tm2", "omp", "tm1/omp", "tm2/omp");
  for (size_t k = 0; k < 3; ++k) {
    double slowest = rates[k * 3][0];
    for (size_t j = 0; j < 3; ++j)
      for (double rate : rates[k * 3 + j]) slowest = std::min(slowest, rate);
    double slow[3];
    std::printf("%-3d", thread_counts[k]);
    for (size_t j = 0; j < 3; ++j) {
      std::vector<double> below;
      for (double rate : rates[k * 3 + j])
        if (rate < 2 * slowest) below.push_back(rate);
      slow[j] = stats_median(below);
      char text[64];
      if (below.empty())
        std::snprintf(text, sizeof text, "- (0)");
      else
        std::snprintf(text, sizeof text, "%.2f M (%zu)", slow[j] / 1e6, below.size());
      std::printf(" %-16s", text);
    }
    std::printf(" %8s %8s\n", ratio_text(slow[0], slow[2]).c_str(), ratio_text(slow[1], slow[2]).c_str());
  }
  return output_flushed(tool) ? 0 : 1;
}
