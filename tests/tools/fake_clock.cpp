// Prints the monotonic clock in nanoseconds, for fake benchmark programs written in shell
// that must put plausible times into their traces.
#include <time.h>

#include <cstdio>

int main() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  std::printf("%lld\n", static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
  return 0;
}
