// The private-state build: copies handed out and retired, and the final check over all of
// them refusing every kind of wrong state with a line that names the copy.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <latch>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "dhry_check.h"
#include "dhry_globals.h"
#include "dhry_main_loop.h"
#include "dhry_private.h"

namespace {

// Runs the check and returns what it wrote; *ok gets its result.
std::string private_report(int32_t threads, int32_t per_thread, bool* ok) {
  char* text = nullptr;
  size_t size = 0;
  FILE* out = open_memstream(&text, &size);
  if (out == nullptr) {
    ADD_FAILURE() << "open_memstream failed";
    return "";
  }
  *ok = dhry_private_check_final_state(threads, per_thread, out);
  std::fclose(out);
  std::string report(text, size);
  std::free(text);
  return report;
}

// One copy after another on the test's thread: copy k runs runs[k] iterations, and
// `change` is applied to copy `changed` before it is retired.
void run_copies(const std::vector<int64_t>& runs, size_t changed = SIZE_MAX, const std::function<void()>& change = {}) {
  for (size_t k = 0; k < runs.size(); ++k) {
    dhry_private_begin();
    dhry_main_loop(runs[k]);
    if (k == changed) change();
    dhry_private_end();
  }
}

class PrivateCheck : public testing::Test {
 protected:
  void SetUp() override { dhry_private_discard(); }
  void TearDown() override {
    dhry_private_end();
    dhry_private_discard();
  }
};

struct GoodRun {
  const char* name;
  std::vector<int64_t> runs;
  int32_t threads;
  int32_t per_thread;
};

void PrintTo(const GoodRun& c, std::ostream* os) { *os << c.name; }

class PrivateCheckAccepts : public PrivateCheck, public testing::WithParamInterface<GoodRun> {};

TEST_P(PrivateCheckAccepts, WritesNothing) {
  run_copies(GetParam().runs);
  bool ok = false;
  EXPECT_EQ(private_report(GetParam().threads, GetParam().per_thread, &ok), "");
  EXPECT_TRUE(ok);
}

INSTANTIATE_TEST_SUITE_P(Runs, PrivateCheckAccepts,
                         testing::Values(GoodRun{"Sequential", {1000}, 1, 1000}, GoodRun{"SequentialNone", {0}, 1, 0},
                                         // The region thread's copy runs nothing, before or among the chunks'.
                                         GoodRun{"RegionAndChunks", {0, 1000, 1000, 1000}, 3, 1000},
                                         GoodRun{"RegionAmongChunks", {1000, 0, 1000}, 2, 1000},
                                         GoodRun{"EmptyChunks", {0, 0, 0, 0}, 3, 0},
                                         GoodRun{"OneIteration", {1, 1}, 2, 1}),
                         [](const testing::TestParamInfo<GoodRun>& param_info) {
                           return std::string(param_info.param.name);
                         });

struct BrokenRun {
  const char* name;
  std::vector<int64_t> runs;
  size_t changed;
  std::function<void()> change;
  int32_t threads;
  int32_t per_thread;
  const char* report;  // all the check must write
};

void PrintTo(const BrokenRun& c, std::ostream* os) { *os << c.name; }

class PrivateCheckRefuses : public PrivateCheck, public testing::WithParamInterface<BrokenRun> {};

TEST_P(PrivateCheckRefuses, NamesWhatDiffers) {
  const BrokenRun& c = GetParam();
  run_copies(c.runs, c.changed, c.change);
  bool ok = true;
  EXPECT_EQ(private_report(c.threads, c.per_thread, &ok), c.report);
  EXPECT_FALSE(ok);
}

// A copy's number is its place in runs: copies are handed out in that order.
INSTANTIATE_TEST_SUITE_P(
    States, PrivateCheckRefuses,
    testing::Values(BrokenRun{"AVariableOfOneCopy",
                              {0, 1000, 1000, 1000},
                              2,
                              [] { IntGlob = 4; },
                              3,
                              1000,
                              "copy 2: IntGlob is 4, expected 5\n"},
                    // What concurrent workers on shared variables may leave; a private copy may not.
                    BrokenRun{"AnInterleavedNextIntComp",
                              {1000, 1000},
                              1,
                              [] { PtrGlbNext->IntComp = 30; },
                              2,
                              1000,
                              "copy 1: PtrGlbNext->IntComp is 30, expected 18\n"},
                    BrokenRun{"ARecordText",
                              {1000},
                              0,
                              [] { record_text_store(*PtrGlb, "DHRYSTONE PROGRAM, 2'ND STRING"); },
                              1,
                              1000,
                              "copy 0: PtrGlb->StringComp is \"DHRYSTONE PROGRAM, 2'ND STRING\", expected \"DHRYSTONE "
                              "PROGRAM, SOME STRING\"\n"},
                    BrokenRun{"AnArrayOfACopyThatRanNothing",
                              {0, 1000},
                              0,
                              [] { Array1Glob[8] = 7; },
                              1,
                              1000,
                              "copy 0: Array1Glob[8] is 7, expected 0\n"},
                    BrokenRun{"ACopyOneIterationShort",
                              {1000, 999, 1000},
                              SIZE_MAX,
                              {},
                              3,
                              1000,
                              "copy 1 ran 999 iterations, expected 1000 or 0\n"
                              "copies that ran 1000 iterations: 2, expected 3\n"
                              "the copies ran 2999 iterations in all, expected 3 x 1000 = 3000\n"},
                    // A kernel thread that kept one runtime thread's copy for the next: the total is
                    // right, the copies are not.
                    BrokenRun{"ACopyCarriedIntoTheNextThread",
                              {0, 2000, 1000},
                              SIZE_MAX,
                              {},
                              3,
                              1000,
                              "copy 1 ran 2000 iterations, expected 1000 or 0\n"
                              "copies that ran 1000 iterations: 1, expected 3\n"},
                    BrokenRun{"ACopyMissing",
                              {0, 1000, 1000},
                              SIZE_MAX,
                              {},
                              3,
                              1000,
                              "copies that ran 1000 iterations: 2, expected 3\n"
                              "the copies ran 2000 iterations in all, expected 3 x 1000 = 3000\n"},
                    BrokenRun{"ACopyTooMany",
                              {1000, 1000, 1000},
                              SIZE_MAX,
                              {},
                              2,
                              1000,
                              "copies that ran 1000 iterations: 3, expected 2\n"
                              "the copies ran 3000 iterations in all, expected 2 x 1000 = 2000\n"},
                    BrokenRun{"EmptyChunksThatRan",
                              {0, 5, 0},
                              SIZE_MAX,
                              {},
                              2,
                              0,
                              "copy 1 ran 5 iterations, expected 0\n"
                              "the copies ran 5 iterations in all, expected 2 x 0 = 0\n"},
                    BrokenRun{
                        "FewerCopiesThanThreads", {0}, SIZE_MAX, {}, 2, 0, "copies: 1 retired, expected at least 2\n"},
                    BrokenRun{"NoCopyAtAll",
                              {},
                              SIZE_MAX,
                              {},
                              1,
                              10,
                              "copies that ran 10 iterations: 0, expected 1\n"
                              "the copies ran 0 iterations in all, expected 1 x 10 = 10\n"}),
    [](const testing::TestParamInfo<BrokenRun>& param_info) { return std::string(param_info.param.name); });

TEST_F(PrivateCheck, NamesAPointerIntoAnotherCopy) {
  // Copy 0 stays held on a thread of its own while copy 1 points into it.
  Record* other = nullptr;
  std::latch held(1);
  std::latch done(1);
  std::thread holder([&] {
    dhry_private_begin();
    dhry_main_loop(10);
    other = PtrGlb;
    held.count_down();
    done.wait();
    dhry_private_end();
  });
  held.wait();
  Record* own = nullptr;
  run_copies({10}, 0, [&] {
    own = PtrGlb;
    PtrGlb = other;
  });
  done.count_down();
  holder.join();
  bool ok = true;
  char want[128];
  std::snprintf(want, sizeof want, "copy 1: PtrGlb is %p, expected %p\n", static_cast<void*>(other),
                static_cast<void*>(own));
  EXPECT_EQ(private_report(2, 10, &ok), want);
  EXPECT_FALSE(ok);
}

TEST_F(PrivateCheck, ACopyThatIsNeverRetiredIsCounted) {
  run_copies({100});
  // A thread that ends without handing its copy in; the copy stays reachable from here.
  static DhryGlobals* abandoned = nullptr;
  std::thread([] {
    dhry_private_begin();
    dhry_main_loop(100);
    abandoned = dhry_state;
  }).join();
  ASSERT_NE(abandoned, nullptr);
  bool ok = true;
  EXPECT_EQ(private_report(1, 100, &ok), "copies: 2 handed out, 1 retired\n");
  EXPECT_FALSE(ok);
}

TEST_F(PrivateCheck, BeginOnAThreadThatHoldsACopyRetiresItAndStartsAFreshOne) {
  dhry_private_begin();
  dhry_main_loop(1000);
  dhry_private_begin();
  EXPECT_TRUE(dhry_check_final_state(0, false, stderr));
  dhry_main_loop(1000);
  dhry_private_end();
  EXPECT_EQ(dhry_state, nullptr);
  bool ok = false;
  EXPECT_EQ(private_report(2, 1000, &ok), "");
  EXPECT_TRUE(ok);
}

// A cell that neither the set-up nor the loop writes: whatever is in it was left there.
int32_t& untouched_cell() { return Array2Glob[30][30]; }

// Whichever memory a copy comes from (the heap, where the copy of a kernel thread that
// has ended left its values, or the kernel thread's spare from its last runtime thread),
// it starts as the set-up leaves it, and nothing a thread left in its last copy shows in
// its next.
TEST_F(PrivateCheck, EveryCopyStartsAsTheSetUpLeavesIt) {
  constexpr int kernel_threads = 200;
  std::vector<std::string> unclean;
  for (int k = 0; k < kernel_threads; ++k) {
    std::thread([&unclean, k] {
      for (int again = 0; again < 2; ++again) {
        dhry_private_begin();
        if (!dhry_check_final_state_named(0, false, "", nullptr) || untouched_cell() != 0) {
          unclean.push_back("thread " + std::to_string(k) + ", copy " + std::to_string(again));
        }
        dhry_main_loop(10);
        untouched_cell() = 99;
        dhry_private_end();
      }
    }).join();
  }
  EXPECT_EQ(unclean, std::vector<std::string>{});
  bool ok = false;
  EXPECT_EQ(private_report(2 * kernel_threads, 10, &ok), "");
  EXPECT_TRUE(ok);
}

// Threads running at once: each has its own copy, and no two copies share a cache line or
// the pair of lines that the processor prefetches together.
TEST_F(PrivateCheck, ConcurrentThreadsShareNoLineAndAllCopiesAreChecked) {
  constexpr int thread_count = 8;
  std::vector<std::pair<uintptr_t, uintptr_t>> spans(thread_count);  // [first, last] byte of each copy
  std::latch all_held(thread_count);                                 // so that every copy is in use at the same time
  std::vector<std::thread> threads;
  for (int k = 0; k < thread_count; ++k) {
    threads.emplace_back([&spans, &all_held, k] {
      dhry_private_begin();
      const auto first = reinterpret_cast<uintptr_t>(&dhry_globals);
      spans[k] = {first, first + sizeof(DhryGlobals) - 1};
      all_held.arrive_and_wait();
      dhry_main_loop(20000);
      dhry_private_end();
    });
  }
  for (std::thread& t : threads) t.join();
  std::set<uintptr_t> pairs;
  size_t touched = 0;
  for (const auto& [first, last] : spans) {
    for (uintptr_t pair = first / 128; pair <= last / 128; ++pair) pairs.insert(pair);
    touched += last / 128 - first / 128 + 1;
  }
  EXPECT_EQ(pairs.size(), touched) << "two copies share a 128-byte pair of lines";
  bool ok = false;
  EXPECT_EQ(private_report(thread_count, 20000, &ok), "");
  EXPECT_TRUE(ok);
}

}  // namespace
