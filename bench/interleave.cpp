// bench_interleave ROUNDS ARGS PROGRAM...: runs every PROGRAM with the words of ARGS
// (`"1 0"`, `"100000 0"`), ROUNDS rounds, each program once per round in an order
// shuffled afresh each round (round_order.h says why). Prints a
// line per round with each program's wall time in milliseconds, from the spawn until the
// end of its wait, in the order the programs were given. The scripts take the medians.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "int_text.h"
#include "round_order.h"

namespace {

int usage() {
  std::fputs(
      "usage: bench_interleave ROUNDS ARGS PROGRAM...\n"
      "  runs each PROGRAM with the words of ARGS once per round, ROUNDS rounds, in an\n"
      "  order shuffled afresh each round; prints one line per round: each program's\n"
      "  time in ms\n",
      stderr);
  return 2;
}

std::vector<std::string> words_of(const char* text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return usage();
  int rounds = 0;
  if (!int_text_parse(argv[1], &rounds) || rounds < 1) {
    std::fprintf(stderr, "bench_interleave: ROUNDS must be a positive integer, not '%s'\n", argv[1]);
    return usage();
  }
  const std::vector<std::string> args = words_of(argv[2]);
  const std::vector<std::string> programs(argv + 3, argv + argc);
  const size_t n = programs.size();
  const int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null_fd < 0) {
    std::perror("bench_interleave: /dev/null");
    return 1;
  }
  std::vector<double> ms(n);
  RoundOrder order = round_order_start(n);
  for (int round = 0; round < rounds; ++round) {
    for (size_t p : round_order_next(&order)) {
      std::string error;
      const auto start = std::chrono::steady_clock::now();
      const bool ok = child_process_run(programs[p], args, null_fd, programs[p] + " " + argv[2], &error);
      const auto end = std::chrono::steady_clock::now();
      if (!ok) {
        std::fprintf(stderr, "bench_interleave: %s\n", error.c_str());
        return 1;
      }
      ms[p] = std::chrono::duration<double, std::milli>(end - start).count();
    }
    for (size_t p = 0; p < n; ++p) std::printf(p + 1 < n ? "%.4f " : "%.4f\n", ms[p]);
  }
  if (std::fflush(stdout) != 0) {
    std::fputs("bench_interleave: cannot write standard output\n", stderr);
    return 1;
  }
  return 0;
}
