// The private copies handed out by the runtime's observer hooks, as the private parallel
// programs use them: every runtime thread gets a fresh copy, also when tm2 runs it on a
// kernel thread that ran another one before. Built once per runtime variant.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "dhry_globals.h"
#include "dhry_main_loop.h"
#include "dhry_private.h"
#include "vorna.h"

#ifdef TV2_RUNTIME_PARKS
#include "tm2_probe.h"
#endif

namespace {

void* run_loop(void* iterations) {
  dhry_main_loop(reinterpret_cast<intptr_t>(iterations));
  return nullptr;
}

class PrivateOnRuntime : public testing::Test {
 protected:
  void SetUp() override {
    dhry_private_discard();
    vorna_thread_observe(dhry_private_begin, dhry_private_end);
  }
  void TearDown() override {
    vorna_thread_observe(nullptr, nullptr);
    dhry_private_discard();
  }
};

TEST_F(PrivateOnRuntime, OneAfterAnotherOnAReusedKernelThread) {
#ifdef TV2_RUNTIME_PARKS
  const uint64_t created = vorna::tm2_kernel_threads_created();
#endif
  for (int round = 0; round < 20; ++round) {
    vorna_thread_t t;
    ASSERT_EQ(vorna_thread_spawn(&t, run_loop, reinterpret_cast<void*>(intptr_t{1000})), VORNA_OK);
    ASSERT_EQ(vorna_thread_join(&t), VORNA_OK);
    ASSERT_EQ(vorna_thread_destroy(&t), VORNA_OK);
  }
#ifdef TV2_RUNTIME_PARKS
  EXPECT_LE(vorna::tm2_kernel_threads_created() - created, 1u) << "tm2 did not reuse its kernel thread";
#endif
  EXPECT_EQ(dhry_state, nullptr) << "the main thread is no runtime thread";
  EXPECT_TRUE(dhry_private_check_final_state(20, 1000, stderr));
}

TEST_F(PrivateOnRuntime, ManyOutstandingAtOnce) {
  std::vector<vorna_thread_t> threads(64);
  for (auto& t : threads) {
    ASSERT_EQ(vorna_thread_spawn(&t, run_loop, reinterpret_cast<void*>(intptr_t{500})), VORNA_OK);
  }
  for (auto& t : threads) {
    ASSERT_EQ(vorna_thread_join(&t), VORNA_OK);
    ASSERT_EQ(vorna_thread_destroy(&t), VORNA_OK);
  }
  EXPECT_TRUE(dhry_private_check_final_state(64, 500, stderr));
}

}  // namespace
