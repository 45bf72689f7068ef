// Spawn, join and destroy: many threads at once, many rounds, joins in any order.
#include "vorna.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <latch>
#include <mutex>
#include <numeric>
#include <set>
#include <thread>
#include <vector>

#ifdef TV2_RUNTIME_PARKS
#include "tm2_probe.h"
#endif

namespace {

void* identity(void* arg) { return arg; }

void* as_ptr(intptr_t v) { return reinterpret_cast<void*>(v); }

void join_and_destroy(vorna_thread_t* t) {
  ASSERT_EQ(vorna_thread_join(t), VORNA_OK);
  ASSERT_EQ(vorna_thread_destroy(t), VORNA_OK);
}

TEST(ThreadLifecycle, ResultIsTheStartRoutinesValue) {
  int value = 0;
  vorna_thread_t t = 0;
  ASSERT_EQ(vorna_thread_spawn(&t, identity, &value), VORNA_OK);
  EXPECT_NE(t, 0u);
  ASSERT_EQ(vorna_thread_join(&t), VORNA_OK);
  void* result = nullptr;
  ASSERT_EQ(vorna_thread_result(&t, &result), VORNA_OK);
  EXPECT_EQ(result, &value);
  ASSERT_EQ(vorna_thread_destroy(&t), VORNA_OK);
}

// Every thread waits until all of them run, so none of them can end before the last
// one starts: a runtime that ran fewer at once would hang here.
struct Gathering {
  explicit Gathering(std::ptrdiff_t n) : all_running(n) {}
  std::latch all_running;
  std::mutex lock;
  std::set<pid_t> kernel_threads;
};

void* gather(void* arg) {
  auto* g = static_cast<Gathering*>(arg);
  {
    std::lock_guard guard(g->lock);
    g->kernel_threads.insert(gettid());
  }
  g->all_running.arrive_and_wait();
  return nullptr;
}

TEST(ThreadLifecycle, FiveHundredTwelveOutstandingAtOnce) {
  constexpr int thread_count = 512;
  Gathering g(thread_count);
  std::vector<vorna_thread_t> threads(thread_count);
  for (auto& t : threads) {
    ASSERT_EQ(vorna_thread_spawn(&t, gather, &g), VORNA_OK);
  }
  for (auto& t : threads) {
    join_and_destroy(&t);
  }
  EXPECT_EQ(g.kernel_threads.size(), size_t{thread_count});
  EXPECT_EQ(std::set<vorna_thread_t>(threads.begin(), threads.end()).size(), size_t{thread_count});
}

TEST(ThreadLifecycle, ManyRoundsOfOutstandingThreads) {
  constexpr int round_count = 50;
  constexpr int thread_count = 64;
  for (int round = 0; round < round_count; ++round) {
    std::vector<vorna_thread_t> threads(thread_count);
    for (int k = 0; k < thread_count; ++k) {
      ASSERT_EQ(vorna_thread_spawn(&threads[k], identity, as_ptr(round * thread_count + k)), VORNA_OK);
    }
    for (int k = 0; k < thread_count; ++k) {
      ASSERT_EQ(vorna_thread_join(&threads[k]), VORNA_OK);
      void* result = nullptr;
      ASSERT_EQ(vorna_thread_result(&threads[k], &result), VORNA_OK);
      ASSERT_EQ(result, as_ptr(round * thread_count + k));
      ASSERT_EQ(vorna_thread_destroy(&threads[k]), VORNA_OK);
    }
  }
}

// Several kernel threads spawn and join at once, so finished threads park while others
// are picked: every result comes back to its own joiner, and in tm2 a spawn creates a
// kernel thread only when none is parked, never more than one per spawner in all.
TEST(ThreadLifecycle, SpawnersOnManyKernelThreadsAtOnce) {
  constexpr int spawner_count = 8;
  constexpr int round_count = 1000;
#ifdef TV2_RUNTIME_PARKS
  const uint64_t created_before = vorna::tm2_kernel_threads_created();
#endif
  std::atomic<int> failed_rounds{0};
  std::vector<std::thread> spawners;
  for (int s = 0; s < spawner_count; ++s) {
    spawners.emplace_back([s, &failed_rounds] {
      for (int round = 0; round < round_count; ++round) {
        void* const value = as_ptr(s * round_count + round);
        vorna_thread_t t;
        void* result = nullptr;
        if (vorna_thread_spawn(&t, identity, value) != VORNA_OK || vorna_thread_join(&t) != VORNA_OK ||
            vorna_thread_result(&t, &result) != VORNA_OK || result != value || vorna_thread_destroy(&t) != VORNA_OK) {
          failed_rounds.fetch_add(1);
        }
      }
    });
  }
  for (auto& s : spawners) {
    s.join();
  }
  EXPECT_EQ(failed_rounds.load(), 0);
#ifdef TV2_RUNTIME_PARKS
  EXPECT_LE(vorna::tm2_kernel_threads_created() - created_before, uint64_t{spawner_count});
#endif
}

// Threads finish in a given order, whatever order they are joined in.
struct Race {
  std::vector<int> finish_turn;  // thread k ends at its turn finish_turn[k]
  std::atomic<int> turn{0};
  std::mutex lock;
  std::vector<int> finished;
};

struct Runner {
  Race* race;
  int index;
};

void* run_in_turn(void* arg) {
  auto* r = static_cast<Runner*>(arg);
  while (r->race->turn.load() != r->race->finish_turn[r->index]) {
    std::this_thread::yield();
  }
  {
    std::lock_guard guard(r->race->lock);
    r->race->finished.push_back(r->index);
  }
  r->race->turn.fetch_add(1);
  return as_ptr(r->index);
}

struct OrderCase {
  const char* name;
  std::vector<int> finish_turn;
  bool join_reversed;
};

// The case's name alone, so the test's name in a report is not followed by its bytes.
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class JoinOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(JoinOrder, JoinsSucceedWhateverTheFinishingOrder) {
  const OrderCase& c = GetParam();
  const int n = static_cast<int>(c.finish_turn.size());
  Race race;
  race.finish_turn = c.finish_turn;
  std::vector<Runner> runners(n);
  std::vector<vorna_thread_t> threads(n);
  for (int k = 0; k < n; ++k) {
    runners[k] = Runner{&race, k};
    ASSERT_EQ(vorna_thread_spawn(&threads[k], run_in_turn, &runners[k]), VORNA_OK);
  }
  std::vector<int> join_order(n);
  std::iota(join_order.begin(), join_order.end(), 0);
  if (c.join_reversed) {
    std::reverse(join_order.begin(), join_order.end());
  }
  for (int k : join_order) {
    ASSERT_EQ(vorna_thread_join(&threads[k]), VORNA_OK);
    void* result = nullptr;
    ASSERT_EQ(vorna_thread_result(&threads[k], &result), VORNA_OK);
    EXPECT_EQ(result, as_ptr(k));
    ASSERT_EQ(vorna_thread_destroy(&threads[k]), VORNA_OK);
  }
  std::vector<int> expected(n);
  for (int k = 0; k < n; ++k) {
    expected[c.finish_turn[k]] = k;
  }
  EXPECT_EQ(race.finished, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, JoinOrder,
    testing::Values(OrderCase{"FinishInStartOrderJoinInStartOrder", {0, 1, 2, 3, 4, 5, 6, 7}, false},
                    OrderCase{"FinishReversedJoinInStartOrder", {7, 6, 5, 4, 3, 2, 1, 0}, false},
                    OrderCase{"FinishInStartOrderJoinReversed", {0, 1, 2, 3, 4, 5, 6, 7}, true},
                    OrderCase{"FinishInterleavedJoinInStartOrder", {4, 0, 5, 1, 6, 2, 7, 3}, false},
                    OrderCase{"FinishInterleavedJoinReversed", {4, 0, 5, 1, 6, 2, 7, 3}, true}),
    [](const testing::TestParamInfo<OrderCase>& param_info) { return param_info.param.name; });

// Long enough that a joiner stops spinning and sleeps, and a parked kernel thread too.
void* slow_identity(void* arg) {
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return arg;
}

TEST(ThreadLifecycle, SleepingJoinersAndSleepingParkedThreadsWake) {
  for (intptr_t round = 0; round < 20; ++round) {
    vorna_thread_t t;
    ASSERT_EQ(vorna_thread_spawn(&t, slow_identity, as_ptr(round)), VORNA_OK);
    ASSERT_EQ(vorna_thread_join(&t), VORNA_OK);
    void* result = nullptr;
    ASSERT_EQ(vorna_thread_result(&t, &result), VORNA_OK);
    EXPECT_EQ(result, as_ptr(round));
    ASSERT_EQ(vorna_thread_destroy(&t), VORNA_OK);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

TEST(ThreadLifecycle, NullArgumentsAreRefused) {
  vorna_thread_t t = 77;
  EXPECT_EQ(vorna_thread_spawn(nullptr, identity, nullptr), VORNA_E_INVALID);
  EXPECT_EQ(vorna_thread_spawn(&t, nullptr, nullptr), VORNA_E_INVALID);
  EXPECT_EQ(t, 77u);
  EXPECT_EQ(vorna_thread_join(nullptr), VORNA_E_INVALID);
  EXPECT_EQ(vorna_thread_destroy(nullptr), VORNA_E_INVALID);
  void* result;
  EXPECT_EQ(vorna_thread_result(nullptr, &result), VORNA_E_INVALID);
  EXPECT_EQ(vorna_thread_result(&t, nullptr), VORNA_E_INVALID);
}

TEST(ThreadLifecycle, OperationsOutOfOrderAreRefused) {
  std::latch release(1);
  vorna_thread_t t = 0;
  ASSERT_EQ(vorna_thread_spawn(
                &t,
                [](void* l) -> void* {
                  static_cast<std::latch*>(l)->wait();
                  return nullptr;
                },
                &release),
            VORNA_OK);
  void* result;
  EXPECT_EQ(vorna_thread_destroy(&t), VORNA_E_NOT_JOINED);
  EXPECT_EQ(vorna_thread_result(&t, &result), VORNA_E_NOT_JOINED);
  release.count_down();
  ASSERT_EQ(vorna_thread_join(&t), VORNA_OK);
  EXPECT_EQ(vorna_thread_join(&t), VORNA_E_JOINED);
  ASSERT_EQ(vorna_thread_destroy(&t), VORNA_OK);
  EXPECT_EQ(vorna_thread_destroy(&t), VORNA_E_BAD_HANDLE);
}

struct SelfJoin {
  vorna_thread_t handle = 0;
  std::latch handle_stored{1};
  std::latch tried{1};
  int rc = -1;
};

TEST(ThreadLifecycle, AThreadCannotJoinItself) {
  SelfJoin s;
  ASSERT_EQ(vorna_thread_spawn(
                &s.handle,
                [](void* arg) -> void* {
                  auto* self = static_cast<SelfJoin*>(arg);
                  self->handle_stored.wait();
                  self->rc = vorna_thread_join(&self->handle);
                  self->tried.count_down();
                  return nullptr;
                },
                &s),
            VORNA_OK);
  s.handle_stored.count_down();
  s.tried.wait();  // before our own join claims the thread
  join_and_destroy(&s.handle);
  EXPECT_EQ(s.rc, VORNA_E_SELF_JOIN);
}

#ifdef TV2_RUNTIME_PARKS
// A finished kernel thread parks before its joiner learns of the end, so the spawn right
// after a join finds it parked. The hold makes every end take the slowest schedule: the
// kernel thread goes on only after that spawn has picked where to run.
class ParkBeforeSignal : public testing::Test {
 protected:
  void TearDown() override { vorna::tm2_hold_after_finish(false); }
};

TEST_F(ParkBeforeSignal, ASpawnRightAfterAJoinCreatesNoKernelThread) {
  vorna_thread_t t;
  ASSERT_EQ(vorna_thread_spawn(&t, identity, nullptr), VORNA_OK);
  join_and_destroy(&t);
  const uint64_t created = vorna::tm2_kernel_threads_created();
  vorna::tm2_hold_after_finish(true);
  for (int round = 0; round < 100; ++round) {
    ASSERT_EQ(vorna_thread_spawn(&t, identity, nullptr), VORNA_OK);
    join_and_destroy(&t);
    ASSERT_EQ(vorna::tm2_kernel_threads_created(), created) << "after round " << round;
  }
}
#endif

}  // namespace
