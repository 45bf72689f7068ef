// bench_trace_cost ROUNDS RUN_FOLDER NOTRACE_FOLDER SCRATCH: what the trace costs. Each
// benchmark program runs in three builds side by side: without any trace code (the
// bench-only NOTRACE_FOLDER/dry_*_notrace), the real one with tracing off (no FILE, as the
// drivers run it), and the real one tracing (a FILE in SCRATCH, so its rate also holds
// writing the file). Cells: `dry 1 1000000` of each program (3 x ROUNDS rounds), `dry 20000
// 10` of both parallel programs (ROUNDS) and `dry 1 0` of all three as starts per second
// (9 x ROUNDS). Each round runs the three builds once, in an order shuffled afresh. Per
// cell: each build's median rate with its range, and the median of the rounds' ratios to
// the build without trace code with their range; then one summary line per cell against
// the target for tracing off (at least 0.99); last, when valgrind is found, the
// instructions both parallel programs run built without trace code and with tracing off.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "figure_text.h"
#include "instructions.h"
#include "series_stats.h"
#include "timed_rounds.h"

namespace {

const char* const tool = "bench_trace_cost";

struct Cell {
  std::string name;
  int rounds_times;  // rounds = this x ROUNDS
  double n;          // the rate is n over the wall time
  std::string real, notrace;
  std::vector<std::string> args;
};

// "median [min-max]", whole numbers for rates, three decimals for ratios.
std::string span(const std::vector<double>& values) {
  const Spread s = stats_spread(values);
  char text[96];
  if (s.min >= 1000)
    std::snprintf(text, sizeof text, "%.0f [%.0f-%.0f]", s.median, s.min, s.max);
  else
    std::snprintf(text, sizeof text, "%.3f [%.3f-%.3f]", s.median, s.min, s.max);
  return text;
}

double largest(const std::vector<double>& values) { return *std::max_element(values.begin(), values.end()); }

bool measure(const Cell& cell, int rounds, const std::string& scratch, const char* unit, std::string* summary) {
  std::vector<std::string> none = {cell.notrace}, off = {cell.real}, on = {cell.real};
  for (const std::string& a : cell.args) {
    none.push_back(a);
    off.push_back(a);
    on.push_back(a);
  }
  on.push_back(scratch + "/trace.txt");
  TimedRounds runs;
  std::string error;
  const int n_rounds = cell.rounds_times * rounds;
  if (!timed_rounds_run({{"without", none}, {"off", off}, {"tracing", on}}, n_rounds, false, &runs, &error)) {
    std::fprintf(stderr, "%s: %s\n", tool, error.c_str());
    return false;
  }
  std::vector<double> rates[3];
  for (size_t b = 0; b < 3; ++b)
    for (const TimedRun& run : runs[b]) rates[b].push_back(cell.n / (run.wall_ms / 1e3));
  const std::vector<double> off_ratio = paired_ratios(rates[1], rates[0]), on_ratio = paired_ratios(rates[2], rates[0]);
  const double off_median = stats_median(off_ratio);
  std::printf("%s: %d rounds, %s per second, median [min-max]\n", cell.name.c_str(), n_rounds, unit);
  std::printf("  without trace code  %s\n", span(rates[0]).c_str());
  std::printf("  tracing off         %s   ratio %s\n", span(rates[1]).c_str(), span(off_ratio).c_str());
  std::printf("  tracing             %s   ratio %s\n", span(rates[2]).c_str(), span(on_ratio).c_str());
  char line[256];
  std::snprintf(line, sizeof line, "%-18s off/without %.3f (%s), tracing/without %.3f; fastest runs: %s, %s",
                cell.name.c_str(), off_median, off_median >= 0.99 ? "at most 1% slower" : "more than 1% slower",
                stats_median(on_ratio), ratio_text(largest(rates[1]), largest(rates[0])).c_str(),
                ratio_text(largest(rates[2]), largest(rates[0])).c_str());
  *summary = line;
  return true;
}

// The median of three counts: tm2's waits spin, so its counts move a little from run to run.
bool instructions3(const std::vector<std::string>& argv, double* count) {
  std::vector<double> counts;
  for (int k = 0; k < 3; ++k) {
    int64_t c = 0;
    std::string error;
    if (!instructions_counted(argv, &c, &error)) {
      std::fprintf(stderr, "%s: %s\n", tool, error.c_str());
      return false;
    }
    counts.push_back(static_cast<double>(c));
  }
  *count = stats_median(counts);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 0;
  if (argc != 5 || !positive_arg(tool, "ROUNDS", argv[1], &rounds)) {
    std::fputs("usage: bench_trace_cost ROUNDS RUN_FOLDER NOTRACE_FOLDER SCRATCH\n", stderr);
    return 2;
  }
  const std::string run = argv[2], bench = argv[3], scratch = argv[4];
  const std::string tm1 = run + "/vorna2tm1/dry", tm2 = run + "/vorna2tm2/dry", seq = run + "/seq/dry";
  const std::string tm1_none = bench + "/dry_vorna2tm1_notrace", tm2_none = bench + "/dry_vorna2tm2_notrace",
                    seq_none = bench + "/dry_seq_notrace";
  const std::vector<Cell> rate_cells = {
      {"tm1 dry 1 1000000", 3, 1000000, tm1, tm1_none, {"1", "1000000"}},
      {"tm2 dry 1 1000000", 3, 1000000, tm2, tm2_none, {"1", "1000000"}},
      {"seq dry 1 1000000", 3, 1000000, seq, seq_none, {"1", "1000000"}},
      {"tm1 dry 20000 10", 1, 200000, tm1, tm1_none, {"20000", "10"}},
      {"tm2 dry 20000 10", 1, 200000, tm2, tm2_none, {"20000", "10"}},
  };
  const std::vector<Cell> start_cells = {
      {"tm1 dry 1 0", 9, 1, tm1, tm1_none, {"1", "0"}},
      {"tm2 dry 1 0", 9, 1, tm2, tm2_none, {"1", "0"}},
      {"seq dry 1 0", 9, 1, seq, seq_none, {"1", "0"}},
  };
  std::vector<std::string> summary;
  for (const Cell& cell : rate_cells) {
    summary.emplace_back();
    if (!measure(cell, rounds, scratch, "Dhrystones", &summary.back())) return 1;
  }
  for (const Cell& cell : start_cells) {
    summary.emplace_back();
    if (!measure(cell, rounds, scratch, "starts", &summary.back())) return 1;
  }
  std::printf(
      "\nMedians of the rounds' ratios to the build without trace code (1 = the same rate; target for off: >= "
      "0.99),\nthen the fastest run of each build over the fastest without trace code (off, tracing):\n");
  for (const std::string& line : summary) std::printf("%s\n", line.c_str());

  // Instruction counts: what tracing off adds to the work itself, free of the machine's
  // noise, which is larger than the 1% sought.
  std::printf("\n");
  if (!valgrind_found()) {
    std::printf("valgrind not found: no instruction counts\n");
    return output_flushed(tool) ? 0 : 1;
  }
  std::printf("Instructions (callgrind, median of 3 runs), tracing off against without trace code:\n");
  struct Counted {
    const char* name;
    double spawns;
    std::string real, notrace;
    std::vector<std::string> args;
  };
  const Counted counted[] = {
      {"tm1 dry 1 1000000", 1, tm1, tm1_none, {"1", "1000000"}},
      {"tm2 dry 1 1000000", 1, tm2, tm2_none, {"1", "1000000"}},
      {"tm1 dry 20000 10", 20000, tm1, tm1_none, {"20000", "10"}},
      {"tm2 dry 20000 10", 20000, tm2, tm2_none, {"20000", "10"}},
  };
  for (const Counted& c : counted) {
    std::vector<std::string> none = {c.notrace}, off = {c.real};
    none.insert(none.end(), c.args.begin(), c.args.end());
    off.insert(off.end(), c.args.begin(), c.args.end());
    double n = 0, o = 0;
    if (!instructions3(none, &n) || !instructions3(off, &o)) return 1;
    std::printf("%-18s without %12.0f  off %12.0f  off/without %.5f  (%+.0f instructions, %+.1f per runtime thread)\n",
                c.name, n, o, o / n, o - n, (o - n) / c.spawns);
  }
  return output_flushed(tool) ? 0 : 1;
}
