// What the runtime records of its threads when asked, and that it records nothing when not.
#include "vorna_trace.h"

#include <time.h>

#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

#ifdef TV2_RUNTIME_PARKS
#include "tm2_probe.h"
#endif

namespace {

int64_t clock_ns(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

int64_t resolution_ns(clockid_t clock) {
  timespec res{};
  clock_getres(clock, &res);
  return static_cast<int64_t>(res.tv_sec) * 1000000000 + res.tv_nsec;
}

// Uses at least 1 ms of the calling thread's CPU time.
void burn_cpu() {
  const int64_t until = clock_ns(CLOCK_THREAD_CPUTIME_ID) + 1000000;
  std::atomic<uint64_t> sink{0};
  while (clock_ns(CLOCK_THREAD_CPUTIME_ID) < until) {
    sink.fetch_add(1, std::memory_order_relaxed);
  }
}

void* nothing(void*) { return nullptr; }

void* burn(void*) {
  burn_cpu();
  return nullptr;
}

void run_one(vorna_start_t start, void* arg) {
  vorna_thread_t t = 0;
  ASSERT_EQ(vorna_thread_spawn(&t, start, arg), VORNA_OK);
  ASSERT_EQ(vorna_thread_join(&t), VORNA_OK);
  ASSERT_EQ(vorna_thread_destroy(&t), VORNA_OK);
}

// Burns CPU, then starts `children` threads at once that do the same, one level further
// down while levels > 1, and joins them.
struct Tree {
  int children;
  int levels;
};

void* grow(void* arg) {
  const Tree* tree = static_cast<const Tree*>(arg);
  burn_cpu();
  if (tree->levels > 1) {
    Tree below{tree->children, tree->levels - 1};
    std::vector<vorna_thread_t> threads(static_cast<size_t>(tree->children));
    for (vorna_thread_t& t : threads) {
      if (vorna_thread_spawn(&t, grow, &below) != VORNA_OK) return nullptr;
    }
    for (vorna_thread_t& t : threads) {
      vorna_thread_join(&t);
      vorna_thread_destroy(&t);
    }
  }
  return nullptr;
}

// The records of the last stretch, each checked on its own: its id in place, its start
// routine's times in order, its CPU time within its wall time, its cores known.
std::vector<vorna_trace_record> records_checked(int64_t expected) {
  int64_t recorded = -1;
  int64_t dropped = -1;
  vorna_trace_off(&recorded, &dropped);
  EXPECT_EQ(recorded, expected);
  EXPECT_EQ(dropped, 0);
  // The two clocks may also run at slightly different rates: the monotonic clock is slewed
  // by at most 500 parts per million.
  const int64_t resolution = resolution_ns(CLOCK_MONOTONIC) + resolution_ns(CLOCK_THREAD_CPUTIME_ID);
  std::vector<vorna_trace_record> records(static_cast<size_t>(std::max<int64_t>(recorded, 0)));
  for (int64_t id = 0; id < recorded; ++id) {
    vorna_trace_record& r = records[static_cast<size_t>(id)];
    EXPECT_EQ(vorna_trace_get(id, &r), VORNA_OK);
    EXPECT_EQ(r.id, id);
    EXPECT_GE(r.end_ns, r.begin_ns) << id;
    EXPECT_GE(r.cpu_ns, 0) << id;
    const int64_t wall = r.end_ns - r.begin_ns;
    EXPECT_LE(r.cpu_ns, wall + resolution + wall / 2000) << id;
    EXPECT_GE(r.core_begin, 0) << id;
    EXPECT_GE(r.core_end, 0) << id;
  }
  return records;
}

TEST(Trace, EveryThreadOnceWithItsParentAndTimesWithinIt) {
  // One thread from the program's main thread, four under it, one under each of those.
  Tree tree{4, 3};
  const int64_t threads = 1 + 4 + 16;
  ASSERT_EQ(vorna_trace_on(threads), VORNA_OK);
  const int64_t before = clock_ns(CLOCK_MONOTONIC);
  run_one(grow, &tree);
  const int64_t after = clock_ns(CLOCK_MONOTONIC);
  const std::vector<vorna_trace_record> records = records_checked(threads);
  ASSERT_EQ(records.size(), size_t{threads});

  // The first to begin is the one the main thread started; every other names a parent
  // that began before it and ended after it, having joined it.
  EXPECT_EQ(records[0].parent, -1);
  std::vector<int> children(records.size(), 0);
  for (const vorna_trace_record& r : records) {
    EXPECT_GE(r.begin_ns, before);
    EXPECT_LE(r.end_ns, after);
    EXPECT_GE(r.cpu_ns, 1000000) << r.id;  // what burn_cpu used
    if (r.id == 0) continue;
    ASSERT_GE(r.parent, 0) << r.id;
    ASSERT_LT(r.parent, r.id) << r.id;
    const vorna_trace_record& parent = records[static_cast<size_t>(r.parent)];
    EXPECT_LE(parent.begin_ns, r.begin_ns) << r.id;
    EXPECT_GE(parent.end_ns, r.end_ns) << r.id;
    children[static_cast<size_t>(r.parent)] += 1;
  }
  // Every thread but the sixteen at the bottom started exactly four.
  EXPECT_EQ(std::count(children.begin(), children.end(), 4), 5);
  EXPECT_EQ(std::count(children.begin(), children.end(), 0), 16);
}

// One thread starting many short ones one after another: on tm2 they run on the same few
// reused kernel threads, and each is still recorded once, under its own id and parent.
TEST(Trace, ShortThreadsOnReusedKernelThreads) {
  Tree tree{1, 2};
  run_one(grow, &tree);  // warms the pool
#ifdef TV2_RUNTIME_PARKS
  const uint64_t created = vorna::tm2_kernel_threads_created();
#endif
  constexpr int64_t short_spawns = 64;
  ASSERT_EQ(vorna_trace_on(1 + short_spawns), VORNA_OK);
  auto spawner = [](void*) -> void* {
    for (int64_t k = 0; k < short_spawns; ++k) {
      vorna_thread_t t = 0;
      if (vorna_thread_spawn(&t, nothing, nullptr) != VORNA_OK) return nullptr;
      vorna_thread_join(&t);
      vorna_thread_destroy(&t);
    }
    return nullptr;
  };
  run_one(spawner, nullptr);
#ifdef TV2_RUNTIME_PARKS
  EXPECT_LT(vorna::tm2_kernel_threads_created() - created, uint64_t{short_spawns});
#endif
  const std::vector<vorna_trace_record> records = records_checked(1 + short_spawns);
  ASSERT_EQ(records.size(), size_t{1 + short_spawns});
  EXPECT_EQ(records[0].parent, -1);
  for (size_t k = 1; k < records.size(); ++k) {
    EXPECT_EQ(records[k].parent, 0) << k;
    // Each began once the one before it had ended and been joined.
    if (k > 1) {
      EXPECT_GE(records[k].begin_ns, records[k - 1].end_ns) << k;
    }
  }
}

TEST(Trace, NothingIsRecordedWhileOff) {
  int64_t recorded = -1;
  int64_t dropped = -1;
  // Never switched on in this process: nothing, whatever runs.
  run_one(burn, nullptr);
  vorna_trace_off(&recorded, &dropped);
  EXPECT_EQ(recorded, 0);
  EXPECT_EQ(dropped, 0);

  // Switched off after two threads: the threads after it leave the two records and the
  // counts as they were.
  ASSERT_EQ(vorna_trace_on(8), VORNA_OK);
  run_one(burn, nullptr);
  run_one(burn, nullptr);
  vorna_trace_off(&recorded, &dropped);
  ASSERT_EQ(recorded, 2);
  vorna_trace_record first{};
  ASSERT_EQ(vorna_trace_get(1, &first), VORNA_OK);
  for (int k = 0; k < 3; ++k) run_one(burn, nullptr);
  vorna_trace_off(&recorded, &dropped);
  EXPECT_EQ(recorded, 2);
  EXPECT_EQ(dropped, 0);
  vorna_trace_record again{};
  ASSERT_EQ(vorna_trace_get(1, &again), VORNA_OK);
  EXPECT_EQ(again.begin_ns, first.begin_ns);
  EXPECT_EQ(again.end_ns, first.end_ns);
  EXPECT_EQ(again.cpu_ns, first.cpu_ns);
  EXPECT_EQ(vorna_trace_get(2, &again), VORNA_E_INVALID);
}

constexpr int burst_spawners = 8;
constexpr int burst_each = 250;

// Joins every thread it started.
void* join_all(std::vector<vorna_thread_t>* started) {
  for (vorna_thread_t& t : *started) {
    vorna_thread_join(&t);
    vorna_thread_destroy(&t);
  }
  return nullptr;
}

// Starts burst_each short threads without waiting between them, then joins them.
void* burst(void*) {
  std::vector<vorna_thread_t> started(burst_each);
  for (vorna_thread_t& t : started)
    if (vorna_thread_spawn(&t, nothing, nullptr) != VORNA_OK) return nullptr;
  return join_all(&started);
}

// Starts burst_spawners threads that each run burst at once.
void* bursts(void*) {
  std::vector<vorna_thread_t> started(burst_spawners);
  for (vorna_thread_t& t : started)
    if (vorna_thread_spawn(&t, burst, nullptr) != VORNA_OK) return nullptr;
  return join_all(&started);
}

// Ids follow the order the start routines began, however many begin at once: a reader of a
// trace takes record k + 1 to have begun no earlier than record k.
TEST(Trace, IdsFollowTheOrderTheThreadsBegan) {
  constexpr int64_t threads = 1 + burst_spawners + burst_spawners * burst_each;
  ASSERT_EQ(vorna_trace_on(threads), VORNA_OK);
  run_one(bursts, nullptr);
  const std::vector<vorna_trace_record> records = records_checked(threads);
  ASSERT_EQ(records.size(), size_t{threads});
  int64_t out_of_order = 0;
  for (size_t k = 1; k < records.size(); ++k)
    if (records[k].begin_ns < records[k - 1].begin_ns) ++out_of_order;
  EXPECT_EQ(out_of_order, 0) << "of " << records.size() << " records";
}

// Threads beyond the capacity are counted and not written: the sanitizer builds would
// catch a write past the records.
TEST(Trace, ThreadsBeyondTheCapacityAreCountedNotWritten) {
  struct Case {
    int64_t capacity;
    int threads;
  };
  for (const Case c : {Case{3, 7}, Case{0, 2}, Case{5, 5}}) {
    ASSERT_EQ(vorna_trace_on(c.capacity), VORNA_OK);
    for (int k = 0; k < c.threads; ++k) run_one(nothing, nullptr);
    int64_t recorded = -1;
    int64_t dropped = -1;
    vorna_trace_off(&recorded, &dropped);
    const int64_t kept = std::min<int64_t>(c.capacity, c.threads);
    EXPECT_EQ(recorded, kept) << c.capacity;
    EXPECT_EQ(dropped, c.threads - kept) << c.capacity;
    vorna_trace_record r{};
    if (kept > 0) {
      EXPECT_EQ(vorna_trace_get(kept - 1, &r), VORNA_OK);
      EXPECT_EQ(r.id, kept - 1);
    }
    EXPECT_EQ(vorna_trace_get(kept, &r), VORNA_E_INVALID) << c.capacity;
  }
}

TEST(Trace, SwitchedOnAgainCountsFromZero) {
  ASSERT_EQ(vorna_trace_on(4), VORNA_OK);
  run_one(nothing, nullptr);
  run_one(nothing, nullptr);
  ASSERT_EQ(vorna_trace_on(4), VORNA_OK);
  run_one(nothing, nullptr);
  int64_t recorded = -1;
  vorna_trace_off(&recorded, nullptr);
  EXPECT_EQ(recorded, 1);
  vorna_trace_record r{};
  ASSERT_EQ(vorna_trace_get(0, &r), VORNA_OK);
  EXPECT_EQ(r.id, 0);
  EXPECT_EQ(r.parent, -1);
}

TEST(Trace, BadArgumentsAreRefused) {
  EXPECT_EQ(vorna_trace_on(-1), VORNA_E_INVALID);
  ASSERT_EQ(vorna_trace_on(2), VORNA_OK);
  run_one(nothing, nullptr);
  vorna_trace_off(nullptr, nullptr);
  vorna_trace_record r{};
  EXPECT_EQ(vorna_trace_get(-1, &r), VORNA_E_INVALID);
  EXPECT_EQ(vorna_trace_get(0, nullptr), VORNA_E_INVALID);
  EXPECT_EQ(vorna_trace_get(0, &r), VORNA_OK);
}

}  // namespace
