// The trace file: what is written reads back the same, and a malformed one is refused with
// the line at fault.
#include "trace_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>

namespace {

// Each test works in a fresh folder of its own, so no test can see another's files and whatever a
// test leaves behind goes with the folder.
class TraceFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X's in place, so the pattern has to be a writable string, and dir
    // is taken from it only after the call has succeeded.
    std::string pattern = ::testing::TempDir() + "tv2-trace-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  // gtest calls this even when an assertion in SetUp has failed; dir is then still empty and
  // nothing is removed.
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::string dir;
};

// Compares field by field with EXPECT, so one run reports every field that differs; the index
// printed after a record's check tells which record it was.
void expect_same(const Trace& a, const Trace& b) {
  EXPECT_EQ(a.command, b.command);
  EXPECT_EQ(a.has_run, b.has_run);
  EXPECT_EQ(a.launch_ns, b.launch_ns);
  EXPECT_EQ(a.exit_ns, b.exit_ns);
  EXPECT_EQ(a.has_write, b.has_write);
  EXPECT_EQ(a.write_ns, b.write_ns);
  // This one has to be an ASSERT: the loop indexes both vectors by a's size, and a shorter b would
  // be read past its end. It leaves only this function, so the calling test goes on to its next
  // trace.
  ASSERT_EQ(a.records.size(), b.records.size());
  for (size_t i = 0; i < a.records.size(); ++i) {
    const TraceRecord& x = a.records[i];
    const TraceRecord& y = b.records[i];
    EXPECT_EQ(x.id, y.id) << i;
    EXPECT_EQ(x.parent, y.parent) << i;
    EXPECT_EQ(x.begin_ns, y.begin_ns) << i;
    EXPECT_EQ(x.end_ns, y.end_ns) << i;
    EXPECT_EQ(x.cpu_ns, y.cpu_ns) << i;
    EXPECT_EQ(x.core_begin, y.core_begin) << i;
    EXPECT_EQ(x.core_end, y.core_end) << i;
  }
}

// A program's own file (no command, no launch and exit) and tv2runs' (both), with values
// at the ends of their ranges, and a trace without records.
TEST_F(TraceFile, WrittenTracesReadBackTheSame) {
  // The largest int64_t, to show that times survive the way through decimal text without overflow
  // or rounding.
  constexpr int64_t big = std::numeric_limits<int64_t>::max();
  Trace own;
  // The fields are id, parent, begin_ns, end_ns, cpu_ns, core_begin and core_end. The second
  // record begins and ends at 110 with -1 for both cores. The third lasts 1 ns but claims the
  // largest CPU time, so the reader must not hold cpu_ns against the wall time.
  own.records = {{0, -1, 100, 250, 120, 3, 5},
                 {1, 0, 110, 110, 0, -1, -1},
                 {2, 0, big - 1, big, big, std::numeric_limits<int32_t>::max(), 0}};
  Trace kept = own;
  kept.command = "../vorna2tm2/dry 2 2500000";
  kept.has_run = true;
  // These times lie 200 ms apart. launch_ns must not exceed exit_ns, or the reader would refuse
  // the file.
  kept.launch_ns = 81234567000;
  kept.exit_ns = 81434567000;
  Trace written_by_program = own;
  written_by_program.has_write = true;
  // Without a launch and an exit there are no bounds for write_ns, so even the largest value has
  // to read back.
  written_by_program.write_ns = big;
  Trace kept_with_write = kept;
  kept_with_write.has_write = true;
  // With a run present write_ns must lie from launch_ns to exit_ns: 81433000000 is 1567000 ns
  // before the exit. A value outside would be refused on reading.
  kept_with_write.write_ns = 81433000000;
  Trace empty;
  // All five go to the same path, so each write after the first also has to replace the trace
  // before it completely; the empty trace comes last, over a longer file.
  for (const Trace* written : {&own, &kept, &written_by_program, &kept_with_write, &empty}) {
    const std::string path = dir + "/trace.txt";
    std::string error;
    ASSERT_TRUE(trace_write(path, *written, &error)) << error;
    Trace read;
    ASSERT_TRUE(trace_read(path, &read, &error)) << error;
    expect_same(read, *written);
  }
}

TEST_F(TraceFile, OwnFileHasNoRunLines) {
  Trace trace;
  trace.records = {{0, -1, 10, 20, 5, 1, 2}};
  // Fixes the exact bytes of the format: heading, record count, then one line per record with
  // single spaces. A trace with has_run and has_write unset gets no launch_ns, exit_ns or write_ns
  // line, and an empty command gets no command line.
  EXPECT_EQ(trace_text(trace), "tv2 trace 1\nrecords 1\n0 -1 10 20 5 1 2\n");
}

// One malformed file: the name becomes the test's name, the text is written out as it stands, and
// the fault is a part of the expected message.
struct BadTrace {
  const char* name;
  const char* text;
  const char* fault;  // the message holds this
};

// gtest finds this by argument lookup and prints the case's name in place of the struct's bytes.
void PrintTo(const BadTrace& c, std::ostream* os) { *os << c.name; }

class TraceFileBad : public TraceFile, public ::testing::WithParamInterface<BadTrace> {};

TEST_P(TraceFileBad, NamesFileLineAndFault) {
  const std::string path = dir + "/bad.txt";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before trace_read opens it.
  std::ofstream(path) << GetParam().text;
  Trace trace;
  std::string error;
  EXPECT_FALSE(trace_read(path, &trace, &error));
  // Path and fault are looked for separately, so the wording around them may change without
  // breaking the cases.
  EXPECT_NE(error.find(path), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().fault), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TraceFileBad,
    ::testing::Values(
        BadTrace{"Empty", "", "line 1: expected \"tv2 trace 1\""},
        BadTrace{"OtherVersion", "tv2 trace 2\nrecords 0\n", "line 1: expected \"tv2 trace 1\""},
        BadTrace{"NoLineEnd", "tv2 trace 1\nrecords 0", "line 2: no line end"},
        BadTrace{"NoRecordsLine", "tv2 trace 1\n", "line 2: expected \"records <count>\""},
        BadTrace{"CountNotANumber", "tv2 trace 1\nrecords x\n", "line 2: expected \"records <count>\""},
        BadTrace{"NegativeCount", "tv2 trace 1\nrecords -1\n", "line 2: expected \"records <count>\""},
        BadTrace{"FewerRecords", "tv2 trace 1\nrecords 2\n0 -1 1 2 1 0 0\n", "records says 2, the file holds 1"},
        BadTrace{"MoreRecords", "tv2 trace 1\nrecords 0\n0 -1 1 2 1 0 0\n", "records says 0, the file holds 1"},
        BadTrace{"SixFields", "tv2 trace 1\nrecords 1\n0 -1 1 2 1 0\n", "line 3: expected \"<id>"},
        BadTrace{"EightFields", "tv2 trace 1\nrecords 1\n0 -1 1 2 1 0 0 0\n", "line 3: expected \"<id>"},
        BadTrace{"DoubleSpace", "tv2 trace 1\nrecords 1\n0  -1 1 2 1 0 0\n", "line 3: expected \"<id>"},
        // Words are split at single spaces: one before or after the record is a word too many.
        BadTrace{"TrailingSpace", "tv2 trace 1\nrecords 1\n0 -1 1 2 1 0 0 \n", "line 3: expected \"<id>"},
        BadTrace{"LeadingSpace", "tv2 trace 1\nrecords 1\n 0 -1 1 2 1 0 0\n", "line 3: expected \"<id>"},
        // A key is its own word: "launch_ns55" and "commandX ..." are no launch_ns or command line.
        BadTrace{"KeyRunIntoItsValue", "tv2 trace 1\nlaunch_ns55\nexit_ns 60\nrecords 0\n",
                 "line 2: expected \"records <count>\""},
        BadTrace{"LongerKey", "tv2 trace 1\ncommandX ../vorna2tm2/dry 2 5\nrecords 0\n",
                 "line 2: expected \"records <count>\""},
        BadTrace{"CountRunIntoItsKey", "tv2 trace 1\nrecords0\n", "line 2: expected \"records <count>\""},
        BadTrace{"CoreBeyondInt32", "tv2 trace 1\nrecords 1\n0 -1 1 2 1 2147483648 0\n", "line 3: expected \"<id>"},
        BadTrace{"EndBeforeBegin", "tv2 trace 1\nrecords 1\n0 -1 5 4 0 0 0\n", "line 3: end_ns is before begin_ns"},
        BadTrace{"NegativeCpu", "tv2 trace 1\nrecords 1\n0 -1 1 2 -1 0 0\n", "line 3: cpu_ns is negative"},
        BadTrace{"LaunchNotANumber", "tv2 trace 1\nlaunch_ns x\nexit_ns 2\nrecords 0\n",
                 "line 2: launch_ns is not a whole number"},
        BadTrace{"LaunchWithoutExit", "tv2 trace 1\nlaunch_ns 1\nrecords 0\n", "line 3: expected \"exit_ns"},
        BadTrace{"ExitBeforeLaunch", "tv2 trace 1\nlaunch_ns 5\nexit_ns 4\nrecords 0\n",
                 "line 3: exit_ns is before launch_ns"},
        BadTrace{"WriteNotANumber", "tv2 trace 1\nwrite_ns x\nrecords 0\n", "line 2: write_ns is not a whole number"},
        BadTrace{"WriteAfterExit", "tv2 trace 1\nlaunch_ns 1\nexit_ns 5\nwrite_ns 6\nrecords 0\n",
                 "line 4: write_ns lies outside launch_ns to exit_ns"},
        BadTrace{"WriteBeforeLaunch", "tv2 trace 1\nlaunch_ns 3\nexit_ns 5\nwrite_ns 2\nrecords 0\n",
                 "line 4: write_ns lies outside launch_ns to exit_ns"},
        BadTrace{"CommandAfterLaunch", "tv2 trace 1\nlaunch_ns 1\nexit_ns 2\ncommand x\nrecords 0\n",
                 "line 4: expected \"records <count>\""}),
    [](const ::testing::TestParamInfo<BadTrace>& case_info) { return std::string(case_info.param.name); });

TEST_F(TraceFile, MissingUnreadableAndUnwritableFilesAreNamed) {
  // The folder "none" is never made, so both opening the file and creating it have to fail.
  const std::string missing = dir + "/none/trace.txt";
  Trace trace;
  std::string error;
  EXPECT_FALSE(trace_read(missing, &trace, &error));
  EXPECT_NE(error.find(missing), std::string::npos) << error;
  // The read's message already names this same path; left in place, it could satisfy the check on
  // the write below.
  error.clear();
  EXPECT_FALSE(trace_write(missing, trace, &error));
  EXPECT_NE(error.find(missing), std::string::npos) << error;
  // A folder opens for reading but cannot be read: the reason, not a parse fault.
  error.clear();
  EXPECT_FALSE(trace_read(dir, &trace, &error));
  EXPECT_NE(error.find("cannot read " + dir + ": Is a directory"), std::string::npos) << error;
}

}  // namespace
