// The cache lines one steady-state iteration writes and reads, counted by address in the
// recorded-access build and held to the figures the report prints (dhry_shared_lines.h).
#include "dhry_shared_lines.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "dhry_access_log.h"
#include "dhry_globals.h"
#include "dhry_main_loop.h"
#include "dhry_setup.h"

namespace {

uintptr_t line_of(uintptr_t address) {
  return (address - reinterpret_cast<uintptr_t>(&dhry_globals)) / dhry_line_bytes;
}

bool shared(uintptr_t address) {
  const uintptr_t base = reinterpret_cast<uintptr_t>(&dhry_globals);
  return address >= base && address < base + sizeof dhry_globals;
}

// One iteration's accesses to the shared variables and records, after the iterations before
// it: the out-parameters of Proc7 may point at a loop variable, which is no shared state.
std::vector<DhryAccess> iteration_accesses(int before) {
  dhry_setup();
  dhry_main_loop(before);
  std::vector<DhryAccess> log;
  dhry_access_log = &log;
  dhry_main_loop(1);
  dhry_access_log = nullptr;
  std::vector<DhryAccess> kept;
  for (const DhryAccess& access : log)
    if (shared(access.address)) kept.push_back(access);
  return kept;
}

struct LineCount {
  std::set<uintptr_t> written, read_only;
  int write_runs = 0;
};

LineCount lines_counted(const std::vector<DhryAccess>& accesses) {
  LineCount count;
  std::set<uintptr_t> read;
  uintptr_t last_written = UINTPTR_MAX;
  for (const DhryAccess& access : accesses) {
    // An access that spans two lines would be counted on its first only.
    EXPECT_EQ(line_of(access.address), line_of(access.address + access.size - 1));
    uintptr_t line = line_of(access.address);
    if (access.kind == DHRY_ACCESS_READ) {
      read.insert(line);
      continue;
    }
    count.written.insert(line);
    if (line != last_written) ++count.write_runs;
    last_written = line;
  }
  for (uintptr_t line : read)
    if (count.written.count(line) == 0) count.read_only.insert(line);
  return count;
}

TEST(SharedLines, EveryIterationAfterTheFirstMakesTheSameAccesses) {
  std::vector<DhryAccess> second = iteration_accesses(1), tenth = iteration_accesses(9);
  ASSERT_EQ(second.size(), tenth.size());
  for (size_t i = 0; i < second.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(second[i].address, tenth[i].address);
    EXPECT_EQ(second[i].kind, tenth[i].kind);
  }
}

TEST(SharedLines, TheFiguresTheReportPrintsAreTheCodes) {
  std::vector<DhryAccess> accesses = iteration_accesses(3);
  LineCount count = lines_counted(accesses);
  EXPECT_EQ(static_cast<int>(accesses.size()), dhry_shared_accesses);
  EXPECT_EQ(static_cast<int>(count.written.size()), dhry_lines_written);
  EXPECT_EQ(count.write_runs, dhry_line_write_runs);
  EXPECT_EQ(static_cast<int>(count.read_only.size()), dhry_lines_read_only);
}

TEST(SharedLines, WhatTheLoopOnlyReadsSharesNoLineWithWhatItWrites) {
  LineCount count = lines_counted(iteration_accesses(3));
  for (const void* read_only : {static_cast<const void*>(&Ident1), static_cast<const void*>(&Ident5),
                                static_cast<const void*>(&PtrGlb), static_cast<const void*>(&PtrGlbNext)}) {
    uintptr_t line = line_of(reinterpret_cast<uintptr_t>(read_only));
    EXPECT_EQ(count.written.count(line), 0u) << "line " << line;
    EXPECT_EQ(count.read_only.count(line), 1u) << "line " << line;
  }
  for (const void* written : {static_cast<const void*>(&IntGlob), static_cast<const void*>(&Char2Glob),
                              static_cast<const void*>(&dhry_globals.GlbRecord.IntComp),
                              static_cast<const void*>(&dhry_globals.GlbNextRecord.IntComp)})
    EXPECT_EQ(count.written.count(line_of(reinterpret_cast<uintptr_t>(written))), 1u);
}

}  // namespace
