// The region entry's call schedule, records and allocations, against the recording fake runtime.
#include "alloc_count.h"
#include "dry_Loop2.h"
#include "fake_runtime.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

int32_t __NUMTHREADS_dry = 1;

namespace {

constexpr int32_t region_task = 7;
constexpr uint32_t data_word = 0xC0FFEE01u;

// Expands a schedule written as tokens: "S3" spawn of chunk 3 into slot 3, "R3" that spawn
// refused, "D3" join then destroy of slot 3, "C" the four completion calls of task region_task.
std::vector<std::string> expand(const std::string& schedule) {
  std::vector<std::string> log;
  std::istringstream tokens(schedule);
  std::string t;
  while (tokens >> t) {
    const std::string k = t.substr(1);
    switch (t[0]) {
      case 'S': log.push_back("spawn " + k + " chunk " + k); break;
      case 'R': log.push_back("spawn " + k + " chunk " + k + " refused"); break;
      case 'D':
        log.push_back("join " + k);
        log.push_back("destroy " + k);
        break;
      case 'C':
        log.push_back("update " + std::to_string(region_task) + " -1");
        log.push_back("completed " + std::to_string(region_task) + " 1");
        log.push_back("notify " + std::to_string(region_task));
        log.push_back("exit notified");
        break;
      default: ADD_FAILURE() << "bad schedule token " << t;
    }
  }
  return log;
}

// Runs the region once on the fake runtime; the workers see list = 0 and so only read
// their records.
AllocCount run_region(int32_t chunks, int32_t limit, int fail_at = 0, int fail_times = 0) {
  loop_cntrl = chunks;
  list = 0;
  dry_Loop2_data = data_word;
  __NUMTHREADS_dry = limit;
  fake_reset(fail_at, fail_times);
  alloc_count_start();
  dry_Loop2(region_task);
  return alloc_count_stop();
}

struct ScheduleCase {
  const char* name;
  int32_t chunks;
  int32_t limit;
  int fail_at;  // spawn call refused once, counted from 1; 0 for none
  const char* schedule;
};

const ScheduleCase schedule_cases[] = {
    {"worked_5_chunks_limit_2", 5, 2, 0, "S0 S1 D0 D1 S2 S3 D2 D3 S4 D4 C"},
    {"no_chunks", 0, 3, 0, "C"},
    {"negative_count_is_no_chunks", -5, 2, 0, "C"},
    {"limit_equals_count_drains_inside_loop", 4, 4, 0, "S0 S1 S2 S3 D0 D1 D2 D3 C"},
    {"limit_1_runs_chunks_one_by_one", 3, 1, 0, "S0 D0 S1 D1 S2 D2 C"},
    {"limit_above_count_drains_after_loop", 3, 8, 0, "S0 S1 S2 D0 D1 D2 C"},
    {"refused_with_three_outstanding", 8, 4, 4, "S0 S1 S2 R3 D0 D1 D2 S3 S4 S5 S6 D3 D4 D5 D6 S7 D7 C"},
    {"refused_retry_counts_in_next_batch", 5, 2, 2, "S0 R1 D0 S1 S2 D1 D2 S3 S4 D3 D4 C"},
    {"refused_first_start", 2, 2, 1, "R0 S0 S1 D0 D1 C"},
    {"refused_with_limit_1", 3, 1, 2, "S0 D0 R1 S1 D1 S2 D2 C"},
};

void PrintTo(const ScheduleCase& c, std::ostream* os) { *os << c.name; }

class Schedule : public testing::TestWithParam<ScheduleCase> {};

TEST_P(Schedule, CallsInExactOrder) {
  const ScheduleCase& c = GetParam();
  run_region(c.chunks, c.limit, c.fail_at, c.fail_at ? 1 : 0);
  EXPECT_EQ(fake_log(), expand(c.schedule));
  EXPECT_EQ(fake_faults(), std::vector<std::string>{});
  EXPECT_LE(fake_max_outstanding(), c.limit);
}

TEST_P(Schedule, ReleasesEveryAllocation) {
  const ScheduleCase& c = GetParam();
  const AllocCount blocks = run_region(c.chunks, c.limit, c.fail_at, c.fail_at ? 1 : 0);
  // The handle array, the record array, and one record per chunk.
  const long chunks = c.chunks > 0 ? c.chunks : 0;
  EXPECT_EQ(blocks.taken, chunks + 2);
  EXPECT_EQ(blocks.given_back, blocks.taken);
}

INSTANTIATE_TEST_SUITE_P(RegionEntry, Schedule, testing::ValuesIn(schedule_cases),
                         [](const testing::TestParamInfo<ScheduleCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

TEST(RegionEntry, FillsEveryRecordFromDataWordChunkAndDefinedPrivates) {
  run_region(6, 4);
  const std::vector<ChunkRecord> records = fake_spawned_records();
  ASSERT_EQ(records.size(), 6u);
  const char str1[CHUNK_TEXT_SIZE] = "DHRYSTONE PROGRAM, 1'ST STRING";
  const char zeros[CHUNK_TEXT_SIZE] = {};
  for (size_t k = 0; k < records.size(); ++k) {
    const ChunkRecord& r = records[k];
    SCOPED_TRACE("chunk " + std::to_string(k));
    EXPECT_EQ(r.RegionData, data_word);
    EXPECT_EQ(r.ChunkIndex, static_cast<int32_t>(k));
    EXPECT_EQ(r.LoopIndex, 0);
    EXPECT_EQ(r.IntPriv1, 0);
    EXPECT_EQ(r.IntPriv2, 0);
    EXPECT_EQ(r.IntPriv3, 0);
    EXPECT_EQ(r.EnumPriv, 0);
    EXPECT_EQ(memcmp(r.Str1Priv, str1, CHUNK_TEXT_SIZE), 0) << r.Str1Priv;
    EXPECT_EQ(memcmp(r.Str2Priv, zeros, CHUNK_TEXT_SIZE), 0);
    EXPECT_EQ(r.Char1Priv, 0);
    EXPECT_EQ(r.Char2Priv, 0);
  }
}

TEST(RegionEntry, RecordsAreSeparateAllocationsThatLiveUntilTheirJoin) {
  // The fake runs each worker at its join and compares the record with its spawn-time
  // copy, so a record freed or reused early is a fault (or an address-sanitizer report).
  run_region(9, 3);
  EXPECT_EQ(fake_faults(), std::vector<std::string>{});
  EXPECT_EQ(fake_spawned_records().size(), 9u);
}

}  // namespace
