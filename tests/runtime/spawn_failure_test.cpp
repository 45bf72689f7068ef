// A kernel thread the system refuses to create becomes an error code, in a child process
// whose address space is capped just above what it already uses, so no thread stack fits.
#include "vorna.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

void* nothing(void*) { return nullptr; }

// Bytes of address space the process has mapped.
long long mapped_bytes() {
  // The first field, in pages, ends at a space.
  FILE* statm = fopen("/proc/self/statm", "r");
  if (statm == nullptr) return -1;
  char text[64] = {};
  const bool got = fgets(text, sizeof text, statm) != nullptr;
  fclose(statm);
  char* end = nullptr;
  errno = 0;
  const long long pages = got ? strtoll(text, &end, 10) : 0;
  if (!got || end == text || *end != ' ' || errno != 0) return -1;
  return pages * sysconf(_SC_PAGESIZE);
}

// Exits 0 when the refused spawn gave the code, left the slot alone, and the runtime
// worked again once the cap was lifted; otherwise says what went wrong and exits 1.
[[noreturn]] void spawn_under_a_capped_address_space() {
  rlimit old_limit;
  getrlimit(RLIMIT_AS, &old_limit);
  const long long used = mapped_bytes();
  if (used < 0) {
    fprintf(stderr, "cannot read /proc/self/statm\n");
    exit(1);
  }
  const rlimit capped{static_cast<rlim_t>(used + (1 << 20)), old_limit.rlim_max};
  if (setrlimit(RLIMIT_AS, &capped) != 0) {
    perror("setrlimit");
    exit(1);
  }
  vorna_thread_t t = 12345;
  const int rc = vorna_thread_spawn(&t, nothing, nullptr);
  setrlimit(RLIMIT_AS, &old_limit);
  fprintf(stderr, "spawn: %d %s\n", rc, vorna_error_msg(rc));
  if (rc != VORNA_E_NO_KERNEL_THREAD || t != 12345) {
    exit(1);
  }
  if (vorna_thread_spawn(&t, nothing, nullptr) != VORNA_OK || vorna_thread_join(&t) != VORNA_OK ||
      vorna_thread_destroy(&t) != VORNA_OK) {
    fprintf(stderr, "the runtime did not recover\n");
    exit(1);
  }
  exit(0);
}

TEST(SpawnFailureDeathTest, RefusedKernelThreadIsAnErrorCode) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(spawn_under_a_capped_address_space(), testing::ExitedWithCode(0),
              "spawn: 2 cannot create a kernel thread");
}

}  // namespace
