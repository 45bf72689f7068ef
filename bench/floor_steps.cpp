// bench_floor_steps ROUNDS FLOOR: where the two-thread floor program's time goes. Runs FLOOR
// (bench_floor_two_threads) ROUNDS times with TV2_FLOOR_STEPS=1, which makes it print its
// steps in microseconds, and prints the median of each step over the runs.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "series_stats.h"
#include "timed_rounds.h"

namespace {

const char* const tool = "bench_floor_steps";
// Fixes the order in which the values are read and printed: indexes 0 to 3 are the two creations,
// each followed by its wait, 4 and 5 the two ends, 6 the whole.
constexpr size_t step_count = 7;  // two creations and their waits, two ends, the whole

}  // namespace

int main(int argc, char** argv) {
  int rounds = 0;
  if (argc != 3 || !positive_arg(tool, "ROUNDS", argv[1], &rounds)) {
    std::fputs("usage: bench_floor_steps ROUNDS FLOOR\n", stderr);
    return 2;
  }
  char path[] = "/tmp/tv2-floor-steps-XXXXXX";
  // One file collects the output of all the runs: they write through this one descriptor and so
  // share its offset, which puts each run's line after the previous one's.
  const int out = mkstemp(path);
  if (out < 0) {
    std::fprintf(stderr, "%s: cannot make a file for the steps from %s\n", tool, path);
    return 1;
  }
  // Set in this process before the first run, so that the children inherit it.
  setenv("TV2_FLOOR_STEPS", "1", 1);
  std::string error;
  bool ok = true;
  for (int k = 0; ok && k < rounds; ++k) {
    ChildProcess child;
    child.program = argv[2];
    child.args = {"1", "0"};
    child.stdout_to = out;
    child.fork_exec = true;
    ok = child_process_run(child, &error);
  }
  close(out);
  std::vector<std::vector<double>> steps(step_count);
  std::ifstream in(path);
  size_t lines = 0;
  for (std::string line; ok && std::getline(in, line); ++lines) {
    std::istringstream words(line);
    std::vector<double> values;
    // Extraction stops at the first word that is not a number, so a line of text yields too few
    // values and is rejected below.
    for (double v = 0; words >> v;) values.push_back(v);
    if (values.size() != step_count) {
      error = std::string(argv[2]) + " printed '" + line + "', not its " + std::to_string(step_count) + " steps";
      ok = false;
    }
    for (size_t s = 0; ok && s < step_count; ++s) steps[s].push_back(values[s]);
  }
  unlink(path);
  // Expects one line per run: 4 lines from 5 runs is an error. As ROUNDS is positive, passing this
  // also means that no step's list is empty when its median is taken.
  if (ok && lines != static_cast<size_t>(rounds)) {
    error = std::string(argv[2]) + " printed its steps in " + std::to_string(lines) + " of " + argv[1] + " runs";
    ok = false;
  }
  if (!ok) {
    std::fprintf(stderr, "%s: %s\n", tool, error.c_str());
    return 1;
  }
  double m[step_count];
  // Each step's median is taken on its own, so the printed steps may come from different runs and
  // need not add up to the whole.
  for (size_t s = 0; s < step_count; ++s) m[s] = stats_median(steps[s]);
  std::printf("where a thread that starts another spends its time, medians of %d runs, in us:\n", rounds);
  std::printf("  main creates the first thread      %7.1f   which runs after %7.1f\n", m[0], m[1]);
  std::printf("  it creates the second thread       %7.1f   which runs after %7.1f\n", m[2], m[3]);
  std::printf("  the second ends, the first resumes %7.1f\n", m[4]);
  std::printf("  the first ends, main resumes       %7.1f\n", m[5]);
  std::printf("  from main's start to its join       %7.1f   (exec and exit not counted)\n", m[6]);
  return output_flushed(tool) ? 0 : 1;
}
