// bench_spawn_rounds BENCH_FOLDER [ROUNDS]: the four spawn benchmarks (bench_spawn_tm1,
// bench_spawn_tm2, bench_spawn_std, bench_spawn_omp: spawn + join of an empty thread on
// tm1, tm2 warm, std::thread, and an empty OpenMP region of two threads), each once per
// round in an order shuffled afresh, ROUNDS rounds (default 5), so that they share the
// machine's state. Prints each one's median real time per spawn + join with its range,
// then the ratios against their targets.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "round_order.h"
#include "series_stats.h"
#include "timed_rounds.h"

namespace {

const char* const tool = "bench_spawn_rounds";
const char* const programs[] = {"bench_spawn_tm1", "bench_spawn_tm2", "bench_spawn_std", "bench_spawn_omp"};
const char* const labels[] = {"tm1", "tm2_warm", "std_thread", "omp_region_2"};

std::vector<std::string> csv_fields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
  return fields;
}

// One run of a benchmark program: its real time per iteration in us, from its CSV line.
bool real_time_us(const std::string& program, double* us, std::string* error) {
  char out[] = "/tmp/tv2-spawn-XXXXXX";
  const int fd = mkstemp(out);
  if (fd < 0) {
    *error = std::string("cannot make a file for the benchmark's output from ") + out;
    return false;
  }
  ChildProcess child;
  // Through a shell only to send the benchmark's own context lines (stderr) to /dev/null.
  child.program = "/bin/sh";
  child.args = {"-c", "exec \"$0\" --benchmark_format=csv --benchmark_min_time=0.3 2>/dev/null", program};
  child.label = program;
  child.stdout_to = fd;
  bool ok = child_process_run(child, error);
  close(fd);
  bool found = false;
  std::ifstream in(out);
  for (std::string line; ok && !found && std::getline(in, line);) {
    if (line.rfind("\"BM_", 0) != 0) continue;
    // name,iterations,real_time,cpu_time,time_unit,...,error_occurred,error_message
    const std::vector<std::string> f = csv_fields(line);
    if (f.size() < 5 || f[4] != "us" || (f.size() > 8 && f[8] == "true")) {
      *error = program + " reported an error or a time not in us: " + line;
      ok = false;
    } else {
      *us = std::strtod(f[2].c_str(), nullptr);
      found = true;
    }
  }
  unlink(out);
  if (ok && !found) {
    *error = program + " printed no result";
    ok = false;
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 5;
  if (argc < 2 || argc > 3 || (argc == 3 && !positive_arg(tool, "ROUNDS", argv[2], &rounds))) {
    std::fputs("usage: bench_spawn_rounds BENCH_FOLDER [ROUNDS]\n", stderr);
    return 2;
  }
  std::vector<std::vector<double>> times(4);
  RoundOrder order = round_order_start(4);
  for (int r = 0; r < rounds; ++r) {
    for (size_t p : round_order_next(&order)) {
      double us = 0;
      std::string error;
      if (!real_time_us(std::string(argv[1]) + "/" + programs[p], &us, &error)) {
        std::fprintf(stderr, "%s: %s\n", tool, error.c_str());
        return 1;
      }
      times[p].push_back(us);
    }
  }
  double m[4];
  for (size_t p = 0; p < 4; ++p) {
    const Spread s = stats_spread(times[p]);
    m[p] = s.median;
    std::printf("%-14s %9.3f us  (median of %d rounds, min %.3f, max %.3f)\n", labels[p], s.median, rounds, s.min,
                s.max);
  }
  std::printf("tm1/std_thread %9.3f   (target <= 1.2)\n", m[0] / m[2]);
  std::printf("tm2/tm1        %9.3f   (target < 0.333)\n", m[1] / m[0]);
  std::printf("tm2/omp        %9.3f   (target <= 2)\n", m[1] / m[3]);
  return output_flushed(tool) ? 0 : 1;
}
