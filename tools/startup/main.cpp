// tv2startup ROUNDS [FILE]: the benchmark programs' start-up, printed and optionally kept.
#include <cstdio>
#include <string>
#include <vector>

#include "int_text.h"
#include "startup_time.h"
#include "stop_signals.h"
#include "tool_args.h"

namespace {

const ToolCommand startup_command = {"tv2startup",
                                     "usage: tv2startup ROUNDS [FILE]\n",
                                     "  times ../seq/dry, ../vorna2tm1/dry and ../vorna2tm2/dry (each `dry 1 0`)\n"
                                     "  ROUNDS times each, interleaved; prints the medians, writes FILE when given\n"
                                     "  --  ends the options, for a FILE that starts with a dash\n",
                                     {}};

}  // namespace

// Returns 0 once everything asked for is written, 1 when measuring or writing fails, and for a bad
// command line the status from the argument helpers.
int main(int argc, char** argv) {
  // Comes before the measurement so that a stop signal during it is noticed and reported below.
  stop_signals_start();
  ToolArgs args;
  int status = 0;
  if (!tool_args_read(startup_command, argc, argv, &args, &status)) return status;
  const std::vector<std::string>& words = args.operands;
  if (words.empty()) return tool_usage_error(startup_command, "ROUNDS is missing");
  if (words.size() > 2) return tool_usage_error(startup_command, "one FILE at most, not '" + words[2] + "' as well");
  int rounds = 0;
  // 1 and 1000000 are accepted, 0 and 1000001 refused; the range is looked at only after the text
  // has parsed.
  if (!int_text_parse(words[0], &rounds) || rounds < 1 || rounds > 1000000)
    return tool_usage_error(startup_command, "ROUNDS must be a positive integer, not '" + words[0] + "'");
  StartupFigures figures;
  std::string error;
  if (!startup_measure(rounds, &figures, &error)) {
    std::fprintf(stderr, "tv2startup: %s\n", error.c_str());
    // startup_measure returns false for a failed run and for a stop alike, so the signal is asked
    // for here to tell them apart.
    if (stop_signal() != 0) {
      std::fprintf(stderr, "tv2startup: stopped by %s; nothing is written\n", stop_signal_name(stop_signal()).c_str());
      stop_signals_end();
    }
    return 1;
  }
  std::printf("start-up of `dry 1 0`, median of %d interleaved runs each:\n", figures.rounds);
  std::printf("  seq %8.3f ms\n", figures.seq_ms);
  // The plus flag prints the sign either way: 1.5 ms against a sequential 1.2 ms shows +0.300.
  std::printf("  tm1 %8.3f ms  (%+.3f ms against seq)\n", figures.tm1_ms, figures.tm1_ms - figures.seq_ms);
  std::printf("  tm2 %8.3f ms  (%+.3f ms against seq)\n", figures.tm2_ms, figures.tm2_ms - figures.seq_ms);
  // Output is buffered, so a full disk may show only at this flush; FILE is then not written.
  if (std::fflush(stdout) != 0) {
    std::fprintf(stderr, "tv2startup: cannot write standard output\n");
    return 1;
  }
  if (words.size() == 2 && !startup_write(words[1], figures, &error)) {
    std::fprintf(stderr, "tv2startup: %s\n", error.c_str());
    return 1;
  }
  // A stop that came after the last run still ends the tool by its signal.
  stop_signals_end();
  return 0;
}
