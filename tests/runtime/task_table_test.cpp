// The task table: entries, unknown ids, and waking the program that waits for a task.
#include "vorna.h"

#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

int32_t new_task(int32_t succ) {
  int32_t id = 0;
  EXPECT_EQ(vorna_table_create(&id, succ), VORNA_OK);
  return id;
}

intptr_t notified_succ(int32_t id) { return reinterpret_cast<intptr_t>(vorna_table_notify(id)); }

TEST(TaskTable, CreateHandsOutDistinctPositiveIds) {
  const int32_t a = new_task(1);
  const int32_t b = new_task(1);
  EXPECT_GT(a, 0);
  EXPECT_GT(b, 0);
  EXPECT_NE(a, b);
  EXPECT_EQ(vorna_table_create(nullptr, 1), VORNA_E_INVALID);
}

TEST(TaskTable, UnknownIdsAreRefused) {
  const int32_t known = new_task(0);
  for (int32_t id : {0, -1, INT32_MIN, INT32_MAX, known + 1000000}) {
    EXPECT_EQ(vorna_table_update_succ(id, -1), VORNA_E_BAD_TASK) << id;
    EXPECT_EQ(vorna_table_set_completed(id, 1), VORNA_E_BAD_TASK) << id;
    EXPECT_EQ(vorna_table_notify(id), nullptr) << id;
    EXPECT_EQ(vorna_table_wait_completed(id), VORNA_E_BAD_TASK) << id;
  }
}

TEST(TaskTable, NotifyReturnsTheSuccessorCount) {
  const int32_t id = new_task(3);
  EXPECT_EQ(notified_succ(id), 3);
  EXPECT_EQ(vorna_table_update_succ(id, -1), VORNA_OK);
  EXPECT_EQ(notified_succ(id), 2);
  EXPECT_EQ(vorna_table_update_succ(id, 5), VORNA_OK);
  EXPECT_EQ(notified_succ(id), 7);
}

TEST(TaskTable, SuccessorCountStaysInRange) {
  const int32_t high = new_task(INT32_MAX);
  EXPECT_EQ(vorna_table_update_succ(high, 1), VORNA_E_SUCC_RANGE);
  EXPECT_EQ(notified_succ(high), INT32_MAX);
  const int32_t low = new_task(INT32_MIN);
  EXPECT_EQ(vorna_table_update_succ(low, -1), VORNA_E_SUCC_RANGE);
  EXPECT_EQ(vorna_table_update_succ(low, INT32_MAX), VORNA_OK);
  EXPECT_EQ(notified_succ(low), -1);
}

TEST(TaskTable, CompletedAndNotifiedEntryDoesNotBlock) {
  const int32_t id = new_task(1);
  ASSERT_EQ(vorna_table_set_completed(id, 1), VORNA_OK);
  vorna_table_notify(id);
  EXPECT_EQ(vorna_table_wait_completed(id), VORNA_OK);
  EXPECT_EQ(vorna_table_wait_completed(id), VORNA_OK);
}

// A thread that calls vorna_table_wait_completed and says when it has come back.
struct Waiter {
  explicit Waiter(int32_t task)
      : id(task), thread([this] {
          entered = true;
          rc = vorna_table_wait_completed(id);
          returned = true;
        }) {}
  // A test that stopped early still lets its waiter go.
  ~Waiter() {
    if (thread.joinable()) {
      vorna_table_set_completed(id, 1);
      vorna_table_notify(id);
      thread.join();
    }
  }
  int32_t id;
  std::atomic<bool> entered{false};
  std::atomic<bool> returned{false};
  std::atomic<int> rc{-1};
  std::thread thread;  // last, so that it starts after everything it uses
};

// Gives the waiters time to block; whether they did is not asserted, only that none
// got through before it was allowed to.
void let_waiters_block(const std::vector<Waiter*>& waiters) {
  for (Waiter* w : waiters) {
    while (!w->entered) {
      std::this_thread::yield();
    }
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

class TaskTableWake : public testing::Test {
 protected:
  void SetUp() override { id = new_task(1); }
  int32_t id = 0;
};

TEST_F(TaskTableWake, NotifyAfterCompletionWakesABlockedWaiter) {
  Waiter w(id);
  let_waiters_block({&w});
  EXPECT_FALSE(w.returned);
  ASSERT_EQ(vorna_table_set_completed(id, 1), VORNA_OK);
  let_waiters_block({&w});
  EXPECT_FALSE(w.returned) << "completed but not yet notified";
  vorna_table_notify(id);
  w.thread.join();
  EXPECT_TRUE(w.returned);
  EXPECT_EQ(w.rc, VORNA_OK);
}

TEST_F(TaskTableWake, NotifyWakesEveryWaiter) {
  Waiter a(id), b(id), c(id);
  let_waiters_block({&a, &b, &c});
  ASSERT_EQ(vorna_table_set_completed(id, 1), VORNA_OK);
  vorna_table_notify(id);
  for (Waiter* w : {&a, &b, &c}) {
    w->thread.join();
    EXPECT_EQ(w->rc, VORNA_OK);
  }
}

TEST_F(TaskTableWake, NotifyBeforeCompletionReleasesNobody) {
  Waiter w(id);
  let_waiters_block({&w});
  vorna_table_notify(id);
  ASSERT_EQ(vorna_table_set_completed(id, 1), VORNA_OK);
  let_waiters_block({&w});
  EXPECT_FALSE(w.returned);
  vorna_table_notify(id);
  w.thread.join();
  EXPECT_EQ(w.rc, VORNA_OK);
}

// A waiter spins a while before it sleeps; a notify that comes then, for another task or
// for its own before completion, must not let it through either.
TEST_F(TaskTableWake, NotifyWhileTheWaiterSpinsReleasesOnlyItsCompletedTask) {
  const int32_t other = new_task(1);
  ASSERT_EQ(vorna_table_set_completed(other, 1), VORNA_OK);
  Waiter w(id);
  while (!w.entered) {
  }
  vorna_table_notify(other);
  vorna_table_notify(id);
  let_waiters_block({&w});
  EXPECT_FALSE(w.returned);
  ASSERT_EQ(vorna_table_set_completed(id, 1), VORNA_OK);
  vorna_table_notify(id);
  w.thread.join();
  EXPECT_EQ(w.rc, VORNA_OK);
}

TEST_F(TaskTableWake, MarkingNotCompletedBlocksAgain) {
  ASSERT_EQ(vorna_table_set_completed(id, 1), VORNA_OK);
  vorna_table_notify(id);
  ASSERT_EQ(vorna_table_set_completed(id, 0), VORNA_OK);
  Waiter w(id);
  let_waiters_block({&w});
  EXPECT_FALSE(w.returned);
  ASSERT_EQ(vorna_table_set_completed(id, 1), VORNA_OK);
  vorna_table_notify(id);
  w.thread.join();
  EXPECT_EQ(w.rc, VORNA_OK);
}

// The program's side and the task's side as the parallel program uses them: the task
// thread reports completion and ends with the value notify gave it.
void* finish_task(void* arg) {
  const int32_t id = *static_cast<int32_t*>(arg);
  vorna_table_update_succ(id, -1);
  vorna_table_set_completed(id, 1);
  vorna_thread_exit(vorna_table_notify(id));
  return arg;
}

TEST_F(TaskTableWake, TaskThreadCompletesAndEndsWithTheNotifyValue) {
  ASSERT_EQ(vorna_table_update_succ(id, 2), VORNA_OK);  // 3 successors, the task drops one
  vorna_thread_t t;
  ASSERT_EQ(vorna_thread_spawn(&t, finish_task, &id), VORNA_OK);
  EXPECT_EQ(vorna_table_wait_completed(id), VORNA_OK);
  ASSERT_EQ(vorna_thread_join(&t), VORNA_OK);
  void* result = nullptr;
  ASSERT_EQ(vorna_thread_result(&t, &result), VORNA_OK);
  EXPECT_EQ(reinterpret_cast<intptr_t>(result), 2);
  ASSERT_EQ(vorna_thread_destroy(&t), VORNA_OK);
}

}  // namespace
