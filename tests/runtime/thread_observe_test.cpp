// vorna_thread_observe: begin and end once per runtime thread, on its own kernel thread,
// around its start routine, and end done by the time the join returns.
#include "vorna.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#ifdef TV2_RUNTIME_PARKS
#include "tm2_probe.h"
#endif

namespace {

// What the hooks and the routines saw. A runtime thread is "inside" from its begin to its end.
std::atomic<int> begins{0};
std::atomic<int> ends{0};
std::atomic<int> faults{0};  // a hook or routine that found the wrong order or kernel thread
thread_local bool t_inside = false;
thread_local pid_t t_begin_kernel = 0;

void count_begin() {
  if (t_inside) faults.fetch_add(1);  // a begin without the end of the thread before
  t_inside = true;
  t_begin_kernel = gettid();
  begins.fetch_add(1);
}

void count_end() {
  if (!t_inside || t_begin_kernel != gettid()) faults.fetch_add(1);
  t_inside = false;
  ends.fetch_add(1);
}

// The routine runs between its thread's begin and end, on the kernel thread of its begin.
void* routine(void* arg) {
  if (!t_inside || t_begin_kernel != gettid()) faults.fetch_add(1);
  std::mutex* lock = static_cast<std::mutex*>(arg);
  if (lock != nullptr) {
    std::lock_guard guard(*lock);
  }
  return nullptr;
}

class ThreadObserve : public testing::Test {
 protected:
  void SetUp() override {
    begins = 0;
    ends = 0;
    faults = 0;
    vorna_thread_observe(count_begin, count_end);
  }
  void TearDown() override { vorna_thread_observe(nullptr, nullptr); }
};

void spawn_join(int n, void* arg) {
  std::vector<vorna_thread_t> threads(n);
  for (auto& t : threads) {
    ASSERT_EQ(vorna_thread_spawn(&t, routine, arg), VORNA_OK);
  }
  for (auto& t : threads) {
    ASSERT_EQ(vorna_thread_join(&t), VORNA_OK);
    ASSERT_EQ(vorna_thread_destroy(&t), VORNA_OK);
  }
}

TEST_F(ThreadObserve, OnceAroundEveryRuntimeThreadDoneByItsJoin) {
  // Held until all are spawned, so that they are outstanding at once.
  std::mutex lock;
  lock.lock();
  std::vector<vorna_thread_t> threads(64);
  for (auto& t : threads) {
    ASSERT_EQ(vorna_thread_spawn(&t, routine, &lock), VORNA_OK);
  }
  lock.unlock();
  for (size_t k = 0; k < threads.size(); ++k) {
    ASSERT_EQ(vorna_thread_join(&threads[k]), VORNA_OK);
    ASSERT_EQ(vorna_thread_destroy(&threads[k]), VORNA_OK);
    // Joined in start order, so at least k + 1 have ended; the join waits for the end hook.
    EXPECT_GE(ends.load(), static_cast<int>(k) + 1);
  }
  EXPECT_EQ(begins.load(), 64);
  EXPECT_EQ(ends.load(), 64);
  EXPECT_EQ(faults.load(), 0);
}

TEST_F(ThreadObserve, AReusedKernelThreadObservesEachRuntimeThread) {
#ifdef TV2_RUNTIME_PARKS
  const uint64_t created = vorna::tm2_kernel_threads_created();
#endif
  // One at a time: tm2 runs them all on one parked kernel thread.
  for (int round = 0; round < 20; ++round) {
    spawn_join(1, nullptr);
    ASSERT_EQ(ends.load(), round + 1);
  }
  EXPECT_EQ(begins.load(), 20);
  EXPECT_EQ(faults.load(), 0);
#ifdef TV2_RUNTIME_PARKS
  EXPECT_LE(vorna::tm2_kernel_threads_created() - created, 1u);
#endif
}

TEST_F(ThreadObserve, ANullHookIsSkippedAndNullForBothStops) {
  vorna_thread_observe(count_begin, nullptr);
  spawn_join(3, nullptr);
  EXPECT_EQ(begins.load(), 3);
  EXPECT_EQ(ends.load(), 0);

  vorna_thread_observe(nullptr, nullptr);
  spawn_join(3, nullptr);
  EXPECT_EQ(begins.load(), 3);
  EXPECT_EQ(ends.load(), 0);
}

}  // namespace
