// bench_chunk_cores RUNS THREADS PER_THREAD TM1 TM2: where a private-state run's time goes
// among its chunks, from the programs' own traces (formats/trace_file.h). RUNS rounds of
// `TM1 THREADS PER_THREAD FILE` and the same of TM2, in an order shuffled afresh each
// round. Prints every run's chunks, each as its wall time in ms with the core it ran on;
// then per runtime how many chunks began and ended on the same core, the largest wall
// time less CPU time (a wait for a core), the chunks' wall times (fastest, quartiles,
// slowest) and the median over the runs of each run's slowest chunk over its fastest.
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "series_stats.h"
#include "timed_rounds.h"
#include "trace_file.h"

namespace {

const char* const tool = "bench_chunk_cores";
const char* const names[] = {"tm1", "tm2"};

struct Chunk {
  double wall_ms = 0, cpu_ms = 0;
  int32_t core_begin = -1, core_end = -1;
};

// The chunks of a trace: the records the region's thread (record 0) started.
bool chunks_of(const std::string& path, size_t expected, std::vector<Chunk>* chunks, std::string* error) {
  Trace trace;
  if (!trace_read(path, &trace, error)) return false;
  for (const TraceRecord& r : trace.records) {
    if (r.parent != 0) continue;
    chunks->push_back({static_cast<double>(r.end_ns - r.begin_ns) / 1e6, static_cast<double>(r.cpu_ns) / 1e6,
                       r.core_begin, r.core_end});
  }
  if (chunks->size() != expected) {
    *error =
        "the trace " + path + " holds " + std::to_string(chunks->size()) + " chunks, not " + std::to_string(expected);
    return false;
  }
  return true;
}

std::string core_text(const Chunk& c) {
  return c.core_begin == c.core_end ? std::to_string(c.core_begin)
                                    : std::to_string(c.core_begin) + "-" + std::to_string(c.core_end);
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 0, threads = 0, per_thread = 0;
  if (argc != 6 || !positive_arg(tool, "RUNS", argv[1], &runs) || !positive_arg(tool, "THREADS", argv[2], &threads) ||
      !positive_arg(tool, "PER_THREAD", argv[3], &per_thread)) {
    std::fputs("usage: bench_chunk_cores RUNS THREADS PER_THREAD TM1 TM2\n", stderr);
    return 2;
  }
  char folder[] = "/tmp/tv2-chunks-XXXXXX";
  if (mkdtemp(folder) == nullptr) {
    std::fprintf(stderr, "%s: cannot make a folder for the traces from %s\n", tool, folder);
    return 1;
  }
  // Each run is a program of its own, so that its trace file is its own too.
  std::vector<TimedProgram> programs;
  for (int r = 0; r < runs; ++r)
    for (int k = 0; k < 2; ++k)
      programs.push_back(
          {names[k],
           {argv[4 + k], argv[2], argv[3], std::string(folder) + "/" + names[k] + "." + std::to_string(r) + ".txt"}});
  // One round each: the runs' order is shuffled once over all of them.
  TimedRounds timed;
  std::string error;
  bool ok = timed_rounds_run(programs, 1, false, &timed, &error);
  std::vector<std::vector<Chunk>> chunks(programs.size());
  for (size_t p = 0; ok && p < programs.size(); ++p)
    ok = chunks_of(programs[p].argv.back(), static_cast<size_t>(threads), &chunks[p], &error);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  if (!ok) {
    std::fprintf(stderr, "%s: %s\n", tool, error.c_str());
    return 1;
  }
  std::printf("chunks of the private programs, dry %d %d, %d runs each: wall time in ms [core]\n", threads, per_thread,
              runs);
  for (size_t k = 0; k < 2; ++k) {
    std::printf("%s:\n", names[k]);
    for (int r = 0; r < runs; ++r) {
      std::printf("  %3d ", r + 1);
      for (const Chunk& c : chunks[static_cast<size_t>(r) * 2 + k])
        std::printf(" %7.1f [%s]", c.wall_ms, core_text(c).c_str());
      std::printf("\n");
    }
  }
  std::printf("\n%-4s %16s %14s   %-44s %s\n", "", "on one core", "wall - CPU",
              "chunk wall ms: fastest, quartiles, slowest", "slowest / fastest");
  for (size_t k = 0; k < 2; ++k) {
    int same = 0;
    double gap = 0;
    std::vector<double> walls, spans;
    for (int r = 0; r < runs; ++r) {
      double lo = 0, hi = 0;
      for (const Chunk& c : chunks[static_cast<size_t>(r) * 2 + k]) {
        same += c.core_begin == c.core_end ? 1 : 0;
        gap = std::max(gap, c.wall_ms - c.cpu_ms);
        walls.push_back(c.wall_ms);
        lo = lo == 0 ? c.wall_ms : std::min(lo, c.wall_ms);
        hi = std::max(hi, c.wall_ms);
      }
      spans.push_back(lo > 0 ? hi / lo : 0);
    }
    const Spread w = stats_spread(walls);
    char on_one[32], wall_gap[32], spread[96];
    std::snprintf(on_one, sizeof on_one, "%d of %d", same, runs * threads);
    std::snprintf(wall_gap, sizeof wall_gap, "%.2f ms", gap);
    std::snprintf(spread, sizeof spread, "%.1f, %.1f, %.1f, %.1f, %.1f", w.min, w.lower, w.median, w.upper, w.max);
    std::printf("%-4s %16s %14s   %-44s %.3f\n", names[k], on_one, wall_gap, spread, stats_median(spans));
  }
  return output_flushed(tool) ? 0 : 1;
}
