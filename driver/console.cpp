#include "console.h"

#include <cstdio>

namespace {
const char* const sequential_banner =
    "\n-----------------Sequential Execution--------------------------\n";
const char* const separator = "\n----------------------------------------------------------------\n";
}  // namespace

void console_sequential_header() {
  fputs(sequential_banner, stdout);
  printf("\n%10s%15s", "Iterations", "Dhrystones/Sec");
}

void console_sequential_row(int n) { printf("\n%10d", n); }

void console_rate(long rate) { printf(" %10ld", rate); }

void console_parallel_header(const char* parallel_banner) {
  fputs(separator, stdout);
  fputs(parallel_banner, stdout);
  printf("\n%10s%20s%15s", "Threads", "Iterations/Thread", "Dhrystones/Sec");
}

void console_parallel_row(int t, int per) { printf("\n%10d%20d", t, per); }

void console_pass_end() { fputs(separator, stdout); }

void console_open_failure(const char* message, const char* file) {
  printf("%s %s\n", message, file);
  fflush(stdout);
}
