// tv2startup ROUNDS [FILE]: the benchmark programs' start-up, printed and optionally kept.
#include <cstdio>
#include <string>
#include <vector>

#include "int_text.h"
#include "startup_time.h"
#include "stop_signals.h"

namespace {

constexpr const char* usage_text =
    "usage: tv2startup ROUNDS [FILE]\n"
    "  times ../seq/dry, ../vorna2tm1/dry and ../vorna2tm2/dry (each `dry 1 0`)\n"
    "  ROUNDS times each, interleaved; prints the medians, writes FILE when given\n";

int usage() {
  std::fputs(usage_text, stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  stop_signals_start();
  // Options first: --help, and -- before a FILE that starts with a dash.
  std::vector<std::string> words;
  bool options_ended = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (!options_ended && arg == "--") {
      options_ended = true;
    } else if (!options_ended && arg == "--help") {
      std::fputs(usage_text, stdout);
      return std::fflush(stdout) == 0 ? 0 : 1;
    } else if (!options_ended && arg.rfind("--", 0) == 0) {
      std::fprintf(stderr, "tv2startup: unknown option '%s'\n", arg.c_str());
      return usage();
    } else {
      words.push_back(arg);
    }
  }
  if (words.empty() || words.size() > 2) return usage();
  int rounds = 0;
  if (!int_text_parse(words[0], &rounds) || rounds < 1 || rounds > 1000000) {
    std::fprintf(stderr, "tv2startup: ROUNDS must be a positive integer, not '%s'\n", words[0].c_str());
    return usage();
  }
  StartupFigures figures;
  std::string error;
  if (!startup_measure(rounds, &figures, &error)) {
    std::fprintf(stderr, "tv2startup: %s\n", error.c_str());
    if (stop_signal() != 0) {
      std::fprintf(stderr, "tv2startup: stopped by %s; nothing is written\n", stop_signal_name(stop_signal()).c_str());
      stop_signals_end();
    }
    return 1;
  }
  std::printf("start-up of `dry 1 0`, median of %d interleaved runs each:\n", figures.rounds);
  std::printf("  seq %8.3f ms\n", figures.seq_ms);
  std::printf("  tm1 %8.3f ms  (%+.3f ms against seq)\n", figures.tm1_ms, figures.tm1_ms - figures.seq_ms);
  std::printf("  tm2 %8.3f ms  (%+.3f ms against seq)\n", figures.tm2_ms, figures.tm2_ms - figures.seq_ms);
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
