// The end of a process that still has runtime threads: parked ones (tm2) and one whose
// routine still runs, never joined. The process ends at once, with its own status.
#include "vorna.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

namespace {

void* nothing(void*) { return nullptr; }

void* forever(void*) {
  for (;;) {
    pause();
  }
}

[[noreturn]] void exit_with_threads_left() {
  for (int k = 0; k < 4; ++k) {
    vorna_thread_t t;
    if (vorna_thread_spawn(&t, nothing, nullptr) != VORNA_OK || vorna_thread_join(&t) != VORNA_OK ||
        vorna_thread_destroy(&t) != VORNA_OK) {
      std::exit(1);
    }
  }
  vorna_thread_t busy;
  if (vorna_thread_spawn(&busy, forever, nullptr) != VORNA_OK) {
    std::exit(1);
  }
  std::exit(3);
}

TEST(ProcessExitDeathTest, EndsWithItsStatusWhileThreadsAreParkedOrStillRunning) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(exit_with_threads_left(), testing::ExitedWithCode(3), "");
}

}  // namespace
