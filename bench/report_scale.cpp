// bench_report_scale TV2REPORT PASSES ROUNDS SCRATCH: what traced runs cost the report at
// scale. Two run folders in SCRATCH hold one series of PASSES passes (iteration counts 1000
// on, one thread each, two runs of each driver); one also keeps a small trace of every
// traced run, 2 x PASSES traced cells and PASSES sequential traces. tv2report runs on each
// against the same baseline (the traced folder's own export) side by side, in rounds
// shuffled afresh, without gnuplot on PATH. Prints each side's median time with its range,
// the median of the rounds' ratios, and the target: the traced report within 2x of the other.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "figure_text.h"
#include "series_stats.h"
#include "timed_rounds.h"
#include "whole_file.h"

namespace {

const char* const tool = "bench_report_scale";

bool write_or_say(const std::string& path, const std::string& text) {
  std::string error;
  if (file_write(path, text, &error)) return true;
  std::fprintf(stderr, "%s: %s\n", tool, error.c_str());
  return false;
}

// The series of one folder; with traces, every traced run's trace beside it.
bool folder_make(const std::string& dir, int passes, bool traced) {
  std::error_code code;
  std::filesystem::create_directories(dir + "/runs/traces", code);
  if (code) {
    std::fprintf(stderr, "%s: cannot make %s: %s\n", tool, dir.c_str(), code.message().c_str());
    return false;
  }
  std::string lists, member;
  for (int p = 0; p < passes; ++p) {
    const std::string n = std::to_string(1000 + p);
    lists += n + "\n";
    member += n + " 1000 900\n\n";
    if (!traced) continue;
    const std::string traces = dir + "/runs/traces/shared.";
    if (!write_or_say(traces + "seq." + n + ".1.1.txt", "tv2 trace 1\ncommand ../seq/dry 1 " + n +
                                                            "\nlaunch_ns 0\nexit_ns 2000\nrecords 1\n0 -1 100 1100 "
                                                            "1000 0 0\n"))
      return false;
    for (const char* variant : {"tm1", "tm2"})
      if (!write_or_say(traces + variant + "." + n + ".1.1.txt",
                        std::string("tv2 trace 1\ncommand ../vorna2") + variant + "/dry 1 " + n +
                            "\nlaunch_ns 0\nexit_ns 3000\nrecords 2\n0 -1 100 2900 100 0 0\n1 0 200 2800 2500 1 1\n"))
        return false;
  }
  if (!write_or_say(dir + "/runs/geninput.txt", lists) || !write_or_say(dir + "/runs/gencount.txt", "1\n") ||
      !write_or_say(dir + "/runs/startup.txt", "rounds 1\nseq 1\ntm1 1\ntm2 1\n"))
    return false;
  for (const char* variant : {"tm1", "tm2"})
    for (int run = 1; run <= 2; ++run)
      if (!write_or_say(dir + "/runs/rv2" + variant + "." + std::to_string(run) + ".txt", member)) return false;
  return true;
}

std::string spread_ms(const std::vector<double>& values) {
  const Spread s = stats_spread(values);
  return fixed_text(s.median, 0) + " ms [" + fixed_text(s.min, 0) + "-" + fixed_text(s.max, 0) + "]";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s TV2REPORT PASSES ROUNDS SCRATCH\n", tool);
    return 2;
  }
  int passes = 0, rounds = 0;
  if (!positive_arg(tool, "PASSES", argv[2], &passes) || !positive_arg(tool, "ROUNDS", argv[3], &rounds)) return 2;
  const std::string report = argv[1], scratch = argv[4];
  const std::string traced = scratch + "/traced", plain = scratch + "/plain", empty = scratch + "/no-programs";
  std::error_code code;
  std::filesystem::create_directories(empty, code);
  if (!folder_make(traced, passes, true) || !folder_make(plain, passes, false)) return 1;
  // No chart: gnuplot would draw thousands of curves and time nothing of the report's own.
  if (setenv("PATH", empty.c_str(), 1) != 0) return 1;
  const std::string baseline = scratch + "/baseline.json";
  TimedRun once;
  std::string error;
  const int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  const bool exported =
      null_fd >= 0 && timed_run_one(report, {"export", {report, "--json", baseline, traced}}, null_fd, &once, &error);
  if (null_fd >= 0) close(null_fd);
  if (!exported) {
    std::fprintf(stderr, "%s: cannot export the baseline: %s\n", tool, error.c_str());
    return 1;
  }
  TimedRounds runs;
  if (!timed_rounds_run({{"without traces", {report, "--baseline", baseline, plain}},
                         {"with traces", {report, "--baseline", baseline, traced}}},
                        rounds, false, &runs, &error)) {
    std::fprintf(stderr, "%s: %s\n", tool, error.c_str());
    return 1;
  }
  const std::vector<double> without = timed_walls(runs[0]), with = timed_walls(runs[1]);
  const std::vector<double> ratios = paired_ratios(with, without);
  const Spread ratio = stats_spread(ratios);
  std::printf("tv2report on %d passes of one thread, %s, against a baseline of them, %s side by side:\n", passes,
              count_text(2LL * passes, "traced cell", "traced cells").c_str(),
              count_text(rounds, "round", "rounds").c_str());
  std::printf("  without traces %s\n", spread_ms(without).c_str());
  std::printf("  with traces    %s\n", spread_ms(with).c_str());
  std::printf("  with / without, round by round: %s [%s-%s]\n", fixed_text(ratio.median, 2).c_str(),
              fixed_text(ratio.min, 2).c_str(), fixed_text(ratio.max, 2).c_str());
  std::printf("target, the report with traces within 2x of the one without: %s (%s)\n",
              ratio.median <= 2 ? "MET" : "MISSED", fixed_text(ratio.median, 2).c_str());
  return output_flushed(tool) ? 0 : 1;
}
