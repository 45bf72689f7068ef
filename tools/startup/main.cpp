// tv2startup ROUNDS [FILE]: the benchmark programs' start-up, printed and optionally kept.
#include <cstdio>
#include <string>

#include "int_text.h"
#include "startup_time.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: tv2startup ROUNDS [FILE]\n"
               "  times ../seq/dry, ../vorna2tm1/dry and ../vorna2tm2/dry (each `dry 1 0`)\n"
               "  ROUNDS times each, interleaved; prints the medians, writes FILE when given\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) return usage();
  int rounds = 0;
  if (!int_text_parse(argv[1], &rounds) || rounds < 1 || rounds > 1000000) {
    std::fprintf(stderr, "tv2startup: ROUNDS must be a positive integer, not '%s'\n", argv[1]);
    return usage();
  }
  StartupFigures figures;
  std::string error;
  if (!startup_measure(rounds, &figures, &error)) {
    std::fprintf(stderr, "tv2startup: %s\n", error.c_str());
    return 1;
  }
  std::printf("start-up of `dry 1 0`, median of %d interleaved runs each:\n", figures.rounds);
  std::printf("  seq %8.3f ms\n", figures.seq_ms);
  std::printf("  tm1 %8.3f ms  (%+.3f ms against seq)\n", figures.tm1_ms,
              figures.tm1_ms - figures.seq_ms);
  std::printf("  tm2 %8.3f ms  (%+.3f ms against seq)\n", figures.tm2_ms,
              figures.tm2_ms - figures.seq_ms);
  if (std::fflush(stdout) != 0) {
    std::fprintf(stderr, "tv2startup: cannot write standard output\n");
    return 1;
  }
  if (argc == 3 && !startup_write(argv[2], figures, &error)) {
    std::fprintf(stderr, "tv2startup: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
