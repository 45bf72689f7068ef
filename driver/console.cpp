/*
 * Prints the result tables piece by piece: a row call starts a new line and leaves it open, and
 * rate calls append to that line. Print calls ignore write errors; these surface in console_flush,
 * which remembers one in stdout_error, and console_finish turns it into a message and a false
 * result.
 */
#include "console.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
const char* const sequential_banner = "\n-----------------Sequential Execution--------------------------\n";
const char* const separator = "\n----------------------------------------------------------------\n";
int stdout_error = 0;  // errno of the first failed write of standard output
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
  console_flush();
}

void console_flush() {
  // Cleared first, so that a value left by an earlier call is not taken for the cause of this
  // failure.
  errno = 0;
  if (fflush(stdout) == 0 && !ferror(stdout)) return;
  // A write that failed inside printf leaves only the error flag, and errno may be gone.
  if (stdout_error == 0) stdout_error = errno != 0 ? errno : EIO;
}

bool console_finish(const char* driver_name) {
  console_flush();
  if (stdout_error == 0) return true;
  fprintf(stderr, "%s: standard output: cannot write: %s\n", driver_name, strerror(stdout_error));
  return false;
}
