// Handles: reused after destroy, stale ones rejected, a bounded number in use.
#include "vorna.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

void* nothing(void*) { return nullptr; }

TEST(Handles, StaleHandleIsRejectedAfterItsStorageIsReused) {
  vorna_thread_t first = 0;
  ASSERT_EQ(vorna_thread_spawn(&first, nothing, nullptr), VORNA_OK);
  ASSERT_EQ(vorna_thread_join(&first), VORNA_OK);
  ASSERT_EQ(vorna_thread_destroy(&first), VORNA_OK);

  vorna_thread_t second = 0;
  ASSERT_EQ(vorna_thread_spawn(&second, nothing, nullptr), VORNA_OK);
  EXPECT_NE(second, first);
  void* result;
  EXPECT_EQ(vorna_thread_join(&first), VORNA_E_BAD_HANDLE);
  EXPECT_EQ(vorna_thread_destroy(&first), VORNA_E_BAD_HANDLE);
  EXPECT_EQ(vorna_thread_result(&first, &result), VORNA_E_BAD_HANDLE);

  // The stale calls did not disturb the thread that now owns the storage.
  ASSERT_EQ(vorna_thread_join(&second), VORNA_OK);
  ASSERT_EQ(vorna_thread_destroy(&second), VORNA_OK);
}

TEST(Handles, ValuesNeverIssuedAreRejected) {
  for (vorna_thread_t bogus : {0u, 1u, 4095u, 0xffffffffu, 0x12345678u}) {
    EXPECT_EQ(vorna_thread_join(&bogus), VORNA_E_BAD_HANDLE) << bogus;
    EXPECT_EQ(vorna_thread_destroy(&bogus), VORNA_E_BAD_HANDLE) << bogus;
  }
}

// More spawns than there are handles: only reuse after destroy lets them all through.
TEST(Handles, DestroyedHandlesAreHandedOutAgain) {
  for (uint32_t round = 0; round < 2 * VORNA_MAX_THREADS + 10; ++round) {
    vorna_thread_t t;
    ASSERT_EQ(vorna_thread_spawn(&t, nothing, nullptr), VORNA_OK) << "round " << round;
    ASSERT_EQ(vorna_thread_join(&t), VORNA_OK);
    ASSERT_EQ(vorna_thread_destroy(&t), VORNA_OK);
  }
}

// A joined handle stays in use until destroy; once all are in use, spawn says so and
// leaves the slot alone, and destroying one makes room again.
TEST(Handles, SpawnReportsAFullTableUntilAHandleIsDestroyed) {
  std::vector<vorna_thread_t> joined(VORNA_MAX_THREADS);
  for (auto& t : joined) {
    ASSERT_EQ(vorna_thread_spawn(&t, nothing, nullptr), VORNA_OK);
    ASSERT_EQ(vorna_thread_join(&t), VORNA_OK);
  }
  vorna_thread_t extra = 42;
  EXPECT_EQ(vorna_thread_spawn(&extra, nothing, nullptr), VORNA_E_TOO_MANY);
  EXPECT_EQ(extra, 42u);

  ASSERT_EQ(vorna_thread_destroy(&joined.back()), VORNA_OK);
  joined.pop_back();
  ASSERT_EQ(vorna_thread_spawn(&extra, nothing, nullptr), VORNA_OK);
  ASSERT_EQ(vorna_thread_join(&extra), VORNA_OK);
  ASSERT_EQ(vorna_thread_destroy(&extra), VORNA_OK);
  for (auto& t : joined) {
    ASSERT_EQ(vorna_thread_destroy(&t), VORNA_OK);
  }
}

}  // namespace
