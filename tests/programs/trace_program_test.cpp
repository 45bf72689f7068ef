// The benchmark programs given a trace file: `dry T P FILE` and `dry 1 N FILE` run as
// without it, then write what every runtime thread (or the sequential loop) did.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "program_run.h"
#include "text_file.h"
#include "trace_file.h"

namespace {

class TracedRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "tv2-traced-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Runs the program with a trace file; it must succeed silently and leave a trace.
  Trace traced(const char* program, std::vector<std::string> args) {
    const std::string path = dir + "/trace.txt";
    args.push_back(path);
    const ProgramRun run = run_program(program, args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    Trace trace;
    std::string error;
    EXPECT_TRUE(trace_read(path, &trace, &error)) << error;
    return trace;
  }

  std::string dir;
};

int64_t resolution_ns(clockid_t clock) {
  timespec res{};
  clock_getres(clock, &res);
  return static_cast<int64_t>(res.tv_sec) * 1000000000 + res.tv_nsec;
}

// Each record on its own: times in order, CPU time within wall time, cores known.
void expect_sound(const TraceRecord& r) {
  EXPECT_GE(r.end_ns, r.begin_ns) << r.id;
  const int64_t wall = r.end_ns - r.begin_ns;
  // The monotonic clock may be slewed by up to 500 parts per million against the CPU clock.
  EXPECT_LE(r.cpu_ns, wall + resolution_ns(CLOCK_MONOTONIC) + resolution_ns(CLOCK_THREAD_CPUTIME_ID) + wall / 2000)
      << r.id;
  EXPECT_GE(r.core_begin, 0) << r.id;
  EXPECT_GE(r.core_end, 0) << r.id;
}

struct ParallelTraceCase {
  const char* name;
  int threads;
  int per_thread;
};

void PrintTo(const ParallelTraceCase& c, std::ostream* os) { *os << c.name; }

class ParallelTraceTest : public TracedRunTest,
                          public ::testing::WithParamInterface<std::tuple<const char*, ParallelTraceCase>> {};

// The region thread is id 0 under the main thread; every chunk is recorded once, under
// the region thread, within its lifetime.
TEST_P(ParallelTraceTest, EveryRuntimeThreadOnceUnderTheRegion) {
  const auto& [program, c] = GetParam();
  const Trace trace = traced(program, {std::to_string(c.threads), std::to_string(c.per_thread)});
  EXPECT_EQ(trace.command, "");
  EXPECT_FALSE(trace.has_run);
  ASSERT_EQ(trace.records.size(), size_t(c.threads) + 1);
  // In id order, and ids in the order the start routines began.
  for (size_t k = 0; k < trace.records.size(); ++k) {
    ASSERT_EQ(trace.records[k].id, int64_t(k));
    if (k > 0) {
      EXPECT_GE(trace.records[k].begin_ns, trace.records[k - 1].begin_ns) << k;
    }
  }

  const TraceRecord& region = trace.records[0];
  EXPECT_EQ(region.id, 0);
  EXPECT_EQ(region.parent, -1);
  expect_sound(region);
  int64_t chunk_cpu = 0;
  for (size_t k = 1; k < trace.records.size(); ++k) {
    const TraceRecord& chunk = trace.records[k];
    EXPECT_EQ(chunk.parent, 0) << chunk.id;
    EXPECT_GE(chunk.begin_ns, region.begin_ns) << chunk.id;
    EXPECT_LE(chunk.end_ns, region.end_ns) << chunk.id;
    expect_sound(chunk);
    chunk_cpu += chunk.cpu_ns;
  }
  if (c.per_thread > 0) {
    EXPECT_GT(chunk_cpu, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, ParallelTraceTest,
                         // The private-state twin is traced the same way.
                         ::testing::Combine(::testing::Values(DRY_TM1_PATH, DRY_TM2_PATH, DRY_TM1_PRIVATE_PATH,
                                                              DRY_TM2_PRIVATE_PATH),
                                            // One chunk; concurrent chunks; more runtime threads than tm2 keeps
                                            // kernel threads for (short chunks end before the next begins);
                                            // empty chunks; many short ones.
                                            ::testing::Values(ParallelTraceCase{"OneChunk", 1, 20000},
                                                              ParallelTraceCase{"Concurrent", 4, 20000},
                                                              ParallelTraceCase{"ShortChunks", 64, 10},
                                                              ParallelTraceCase{"EmptyChunks", 5, 0},
                                                              ParallelTraceCase{"ManyShort", 1000, 10})),
                         [](const ::testing::TestParamInfo<ParallelTraceTest::ParamType>& run_info) {
                           const std::string path = std::get<0>(run_info.param);
                           return std::string(path.find("run-private") != std::string::npos ? "private_" : "") +
                                  (path.find("vorna2tm1") != std::string::npos ? "tm1_" : "tm2_") +
                                  std::get<1>(run_info.param).name;
                         });

TEST_F(TracedRunTest, SequentialLoopIsOneRecord) {
  const Trace trace = traced(DRY_SEQ_PATH, {"1", "200000"});
  EXPECT_FALSE(trace.has_run);
  ASSERT_EQ(trace.records.size(), 1u);
  const TraceRecord& loop = trace.records[0];
  EXPECT_EQ(loop.id, 0);
  EXPECT_EQ(loop.parent, -1);
  expect_sound(loop);
  EXPECT_GT(loop.cpu_ns, 0);
}

struct UnwritableCase {
  const char* name;
  const char* program;
  std::vector<std::string> args;
};

void PrintTo(const UnwritableCase& c, std::ostream* os) { *os << c.name; }

class UnwritableTraceTest : public TracedRunTest, public ::testing::WithParamInterface<UnwritableCase> {};

// The run still happens and is checked; the trace that cannot be written is named with the
// reason, and the status tells it apart from a wrong final state (1) and bad arguments (2).
TEST_P(UnwritableTraceTest, NamesTheFileWithStatus3) {
  const UnwritableCase& c = GetParam();
  struct Target {
    std::string path;
    const char* reason;
  };
  std::filesystem::create_directory(dir + "/folder");
  for (const Target& target : {Target{dir + "/missing/trace.txt", "No such file or directory"},
                               Target{dir + "/folder", "it is a folder, not a regular file"}}) {
    std::vector<std::string> args = c.args;
    args.push_back(target.path);
    const ProgramRun run = run_program(c.program, args);
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(target.path), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(target.reason), std::string::npos) << run.err;
  }
  // Nothing half written is left beside the file.
  EXPECT_FALSE(std::filesystem::exists(dir + "/folder.tmp"));
}

INSTANTIATE_TEST_SUITE_P(Programs, UnwritableTraceTest,
                         ::testing::Values(UnwritableCase{"seq", DRY_SEQ_PATH, {"1", "1000"}},
                                           UnwritableCase{"tm1", DRY_TM1_PATH, {"3", "1000"}},
                                           UnwritableCase{"tm2", DRY_TM2_PATH, {"3", "1000"}}),
                         [](const ::testing::TestParamInfo<UnwritableCase>& case_info) {
                           return std::string(case_info.param.name);
                         });

class TraceTargetTest : public TracedRunTest, public ::testing::WithParamInterface<UnwritableCase> {};

// FILE may name nothing or an earlier trace. Any other regular file, the program itself
// first, is left as it is: the run still happens and is checked, and FILE is named, status 3.
TEST_P(TraceTargetTest, OnlyAnEarlierTraceIsReplaced) {
  const UnwritableCase& c = GetParam();
  const std::string self = dir + "/dry";
  std::filesystem::copy_file(c.program, self);
  std::filesystem::permissions(self, std::filesystem::perms::owner_all);
  const std::string earlier = "tv2 trace 1\nwrite_ns 5\nrecords 0\n";
  struct Target {
    const char* name;
    std::string text;  // what is there before; "" for nothing but where link names the file
    const char* link;  // when set, the target is a link to a file of this text, by this name
    bool replaced;
  };
  const Target targets[] = {
      {"nothing there", "", nullptr, true},
      {"an earlier trace", earlier, nullptr, true},
      {"a link to an earlier trace", earlier, "kept-trace.txt", true},
      {"a results file", "200000 13212657 12240651\n\n", nullptr, false},
      {"a list", "200000\n", nullptr, false},
      {"an empty file", "", nullptr, false},
      {"a trace's heading without its line end", "tv2 trace 1", nullptr, false},
      {"a later format's heading", "tv2 trace 2\nrecords 0\n", nullptr, false},
      {"a link to a results file", "200000 13212657 12240651\n\n", "rv2tm2.txt", false},
  };
  int made = 0;
  for (const Target& t : targets) {
    SCOPED_TRACE(t.name);
    const std::string path = dir + "/target" + std::to_string(++made);
    if (t.link != nullptr) {
      ASSERT_TRUE(file_write(dir + "/" + t.link, t.text));
      std::filesystem::create_symlink(t.link, path);
    } else if (std::string(t.name) != "nothing there") {
      ASSERT_TRUE(file_write(path, t.text));
    }
    std::vector<std::string> args = c.args;
    args.push_back(path);
    const ProgramRun run = run_program(self, args);
    EXPECT_EQ(run.out, "");
    if (t.replaced) {
      EXPECT_EQ(run.status, 0) << run.err;
      Trace trace;
      std::string error;
      EXPECT_TRUE(trace_read(path, &trace, &error)) << error;
      EXPECT_FALSE(trace.records.empty());
      // A link is replaced; the trace it named stays.
      if (t.link != nullptr) {
        EXPECT_EQ(file_read(dir + "/" + t.link), earlier);
      }
    } else {
      EXPECT_EQ(run.status, 3) << run.err;
      EXPECT_NE(run.err.find("cannot replace " + path + ": it is not a trace"), std::string::npos) << run.err;
      EXPECT_EQ(file_read(t.link != nullptr ? dir + "/" + t.link : path), t.text);
      if (t.link != nullptr) {
        EXPECT_TRUE(std::filesystem::is_symlink(path));
      }
    }
  }
  // The program given its own path as FILE.
  const std::optional<std::string> before = file_read(self);
  ASSERT_TRUE(before.has_value());
  std::vector<std::string> args = c.args;
  args.push_back(self);
  const ProgramRun run = run_program(self, args);
  EXPECT_EQ(run.status, 3) << run.err;
  EXPECT_NE(run.err.find("cannot replace " + self + ": it is not a trace"), std::string::npos) << run.err;
  EXPECT_TRUE(file_read(self) == before) << "the program was replaced";
  // Nothing half written is left beside the files.
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(Programs, TraceTargetTest,
                         ::testing::Values(UnwritableCase{"seq", DRY_SEQ_PATH, {"1", "1000"}},
                                           UnwritableCase{"tm1", DRY_TM1_PATH, {"3", "1000"}},
                                           UnwritableCase{"tm2", DRY_TM2_PATH, {"3", "1000"}}),
                         [](const ::testing::TestParamInfo<UnwritableCase>& case_info) {
                           return std::string(case_info.param.name);
                         });

TEST_F(TracedRunTest, EmptyFileNameIsABadArgument) {
  for (const char* program : {DRY_SEQ_PATH, DRY_TM1_PATH, DRY_TM2_PATH}) {
    const ProgramRun run = run_program(program, {"1", "10", ""});
    EXPECT_EQ(run.status, 2) << program;
    EXPECT_NE(run.err.find("the trace file name is empty"), std::string::npos) << run.err;
  }
}

}  // namespace
