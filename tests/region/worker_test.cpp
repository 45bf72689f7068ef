// The chunk worker: which iterations a chunk runs, what it copies from its record, and
// several workers on one shared state. Bodies are counted through Array2Glob[8][7],
// which every body increments by one; run_chunk with a recording body shows the
// iteration numbers the worker's own loop produces.
#include <gtest/gtest.h>

#include <cstring>
#include <latch>
#include <thread>
#include <vector>

#include "chunk_record.h"
#include "chunk_run.h"
#include "dhry_check.h"
#include "dhry_globals.h"
#include "dhry_setup.h"
#include "dry_Loop2.h"

namespace {

// A record as the region entry fills it: its private variables zero but the first text.
ChunkRecord chunk_record(int32_t chunk) {
  ChunkRecord record;
  std::memset(&record, 0, sizeof record);
  record.RegionData = 0xC0FFEEu;
  record.ChunkIndex = chunk;
  std::strcpy(record.Str1Priv, "DHRYSTONE PROGRAM, 1'ST STRING");
  return record;
}

// The iteration numbers run_chunk hands to its body.
std::vector<int64_t> iterations_of(const ChunkRecord& record) {
  std::vector<int64_t> seen;
  run_chunk(&record, [&](int64_t LoopIndex, int32_t&, int32_t&, int32_t&, int32_t&, char(&)[CHUNK_TEXT_SIZE],
                         char(&)[CHUNK_TEXT_SIZE], char&) { seen.push_back(LoopIndex); });
  return seen;
}

std::vector<int64_t> range(int64_t begin, int64_t count) {
  std::vector<int64_t> values;
  for (int64_t i = 0; i < count; ++i) {
    values.push_back(begin + i);
  }
  return values;
}

class ChunkWorker : public ::testing::Test {
 protected:
  void SetUp() override {
    dhry_setup();
    list = 0;
  }
  void TearDown() override { list = 0; }
};

TEST_F(ChunkWorker, ListZeroRunsNoBody) {
  for (int32_t chunk : {0, 1, 7}) {
    ChunkRecord record = chunk_record(chunk);
    EXPECT_EQ(fb_dry_Loop2(&record), nullptr);
    EXPECT_TRUE(iterations_of(record).empty());
  }
  EXPECT_EQ(Array2Glob[8][7], 10);
  EXPECT_TRUE(dhry_check_final_state(0, false, stderr));
}

TEST_F(ChunkWorker, ChunkTwoOfThreeRunsIterationsSixToEight) {
  list = 3;
  ChunkRecord record = chunk_record(2);
  EXPECT_EQ(iterations_of(record), (std::vector<int64_t>{6, 7, 8}));
  EXPECT_EQ(fb_dry_Loop2(&record), nullptr);
  EXPECT_EQ(Array2Glob[8][7], 13);
  EXPECT_TRUE(dhry_check_final_state(3, false, stderr));
}

TEST_F(ChunkWorker, BodiesStartFromTheRecordsCopies) {
  list = 2;
  ChunkRecord record = chunk_record(4);
  record.LoopIndex = -99;
  record.IntPriv1 = 11;
  record.IntPriv2 = 12;
  record.IntPriv3 = 13;
  record.EnumPriv = 14;
  std::memset(record.Str2Priv, 'x', CHUNK_TEXT_SIZE);  // unterminated: copied as 31 bytes
  record.Char1Priv = 'q';
  record.Char2Priv = 'r';
  const ChunkRecord before = record;
  int bodies = 0;
  run_chunk(&record, [&](int64_t LoopIndex, int32_t& IntPriv1, int32_t& IntPriv2, int32_t& IntPriv3, int32_t& EnumPriv,
                         char(&Str1Priv)[CHUNK_TEXT_SIZE], char(&Str2Priv)[CHUNK_TEXT_SIZE], char& Char2Priv) {
    if (bodies++ == 0) {
      EXPECT_EQ(LoopIndex, 8);
      EXPECT_EQ(IntPriv1, 11);
      EXPECT_EQ(IntPriv2, 12);
      EXPECT_EQ(IntPriv3, 13);
      EXPECT_EQ(EnumPriv, 14);
      EXPECT_STREQ(Str1Priv, "DHRYSTONE PROGRAM, 1'ST STRING");
      EXPECT_EQ(std::memcmp(Str2Priv, before.Str2Priv, CHUNK_TEXT_SIZE), 0);
      EXPECT_EQ(Char2Priv, 'r');
    } else {
      // What the first body changed stays with this worker's copies.
      EXPECT_EQ(IntPriv1, -1);
      EXPECT_EQ(Str2Priv[0], 'y');
    }
    IntPriv1 = -1;
    Str2Priv[0] = 'y';
  });
  EXPECT_EQ(bodies, 2);
  EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
}

TEST_F(ChunkWorker, BoundIsReadFromListAtEveryTest) {
  list = 3;
  ChunkRecord record = chunk_record(1);
  std::vector<int64_t> seen;
  run_chunk(&record, [&](int64_t LoopIndex, int32_t&, int32_t&, int32_t&, int32_t&, char(&)[CHUNK_TEXT_SIZE],
                         char(&)[CHUNK_TEXT_SIZE], char&) {
    seen.push_back(LoopIndex);
    if (LoopIndex == 3) {
      list = 4;  // the bound becomes (1 + 1) * 4
    }
  });
  EXPECT_EQ(seen, (std::vector<int64_t>{3, 4, 5, 6, 7}));
}

struct LimitCase {
  int32_t chunk;
  int32_t list;
  int64_t first;  // ChunkIndex * list, beyond int32 for most cases
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << "chunk " << c.chunk << ", list " << c.list; }

class ChunkWorkerLimit : public ChunkWorker, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(ChunkWorkerLimit, RunsExactlyListBodies) {
  const LimitCase& c = GetParam();
  list = c.list;
  ChunkRecord record = chunk_record(c.chunk);
  EXPECT_EQ(iterations_of(record), range(c.first, c.list));
  fb_dry_Loop2(&record);
  EXPECT_EQ(Array2Glob[8][7], 10 + c.list);
  EXPECT_TRUE(dhry_check_final_state(c.list, false, stderr));
}

// The chunk whose end is INT32_MAX + 1 or more, and chunks whose start is beyond it.
INSTANTIATE_TEST_SUITE_P(NearTheIntLimit, ChunkWorkerLimit,
                         ::testing::Values(LimitCase{715827882, 3, 2147483646}, LimitCase{1073741823, 2, 2147483646},
                                           LimitCase{INT32_MAX, 1, 2147483647}, LimitCase{INT32_MAX, 3, 6442450941},
                                           LimitCase{1000000000, 5, 5000000000}));

// Runs fb_dry_Loop2 on each of the records, each on a thread of its own, all let go at once.
void run_at_once(ChunkRecord* records, int count) {
  std::latch start(count);
  std::vector<std::thread> threads;
  for (int k = 0; k < count; ++k) {
    threads.emplace_back([&start, record = &records[k]] {
      start.arrive_and_wait();
      fb_dry_Loop2(record);
    });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
}

TEST_F(ChunkWorker, TwoChunksOnTwoThreadsShareOnlyTheBenchmarkState) {
  list = 500;
  ChunkRecord records[2] = {chunk_record(0), chunk_record(1)};
  records[1].IntPriv1 = 77;
  std::strcpy(records[1].Str2Priv, "a text of chunk one");
  ChunkRecord before[2];
  std::memcpy(before, records, sizeof records);

  run_at_once(records, 2);
  EXPECT_EQ(std::memcmp(records, before, sizeof records), 0);
  EXPECT_EQ(Array2Glob[8][7], 10 + 2 * 500);
  EXPECT_EQ(IntGlob, 5);
  EXPECT_EQ(BoolGlob, 1);
  EXPECT_EQ(Array1Glob[8], 7);
  EXPECT_EQ(PtrGlb->IntComp, 17);
  EXPECT_EQ(PtrGlbNext->EnumComp, Ident2);
}

// Run under ThreadSanitizer too: four workers at once on the one shared state.
TEST_F(ChunkWorker, FourConcurrentWorkersCountEveryBody) {
  const int workers = 4;
  list = 2000;
  std::vector<ChunkRecord> records;
  for (int k = 0; k < workers; ++k) {
    records.push_back(chunk_record(k));
  }
  run_at_once(records.data(), workers);
  EXPECT_EQ(Array2Glob[8][7], 10 + workers * 2000);
  EXPECT_EQ(IntGlob, 5);
  EXPECT_EQ(Char1Glob, 'A');
  EXPECT_EQ(Char2Glob, 'B');
  EXPECT_EQ(PtrGlb->IntComp, 17);
  EXPECT_EQ(PtrGlbNext->PtrComp, PtrGlbNext);
  EXPECT_TRUE(dhry_check_final_state(int64_t{workers} * 2000, true, stderr));
}

}  // namespace
