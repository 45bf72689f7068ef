// How long two chunks surely ran at once, from their spans and CPU times alone: every wait for a
// core is taken to have fallen while the other chunk ran.
#include "chunks_together.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Chunk {
  int64_t begin, end, cpu;
};

// The region's thread (id 0) and its chunks; a record with another parent is not a chunk.
Trace trace_of(const std::vector<Chunk>& chunks, bool stray = false) {
  Trace trace;
  trace.records.push_back({0, -1, 0, 10000, 10, 0, 0});
  int64_t id = 1;
  for (const Chunk& c : chunks) trace.records.push_back({id++, 0, c.begin, c.end, c.cpu, 1, 1});
  if (stray) trace.records.push_back({id, 1, 100, 900, 800, 2, 2});
  return trace;
}

TEST(ChunksTogether, TheShareOfTheirCpuTimeTheySurelyRanAtOnce) {
  struct Case {
    const char* what;
    Trace trace;
    double share;
  };
  const Case cases[] = {
      {"both on a core all along, at once", trace_of({{100, 1100, 1000}, {100, 1100, 1000}}), 1},
      // 900 ns of overlap, of 2000 ns of CPU time
      {"one began late", trace_of({{100, 1100, 1000}, {200, 1200, 1000}}), 0.9},
      {"one after the other", trace_of({{100, 1100, 1000}, {1100, 2100, 1000}}), 0},
      // Spans of 1000 ns, 500 of them waiting for a core: the waits may be the whole overlap.
      {"both waited half the time", trace_of({{100, 1100, 500}, {100, 1100, 500}}), 0},
      // 1000 ns of overlap less 100 ns of waiting, over 1900 ns of CPU time
      {"one waited a little", trace_of({{100, 1100, 1000}, {100, 1100, 900}}), 2 * 900.0 / 1900},
      {"a stray thread is not a chunk", trace_of({{100, 1100, 1000}, {100, 1100, 1000}}, true), 1},
      {"one chunk", trace_of({{100, 1100, 1000}}), 0},
      {"three chunks", trace_of({{100, 1100, 1000}, {100, 1100, 1000}, {100, 1100, 1000}}), 0},
      {"no CPU time", trace_of({{100, 1100, 0}, {100, 1100, 0}}), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(chunks_together_share(c.trace), c.share, 1e-12);
  }

  Trace two_regions = trace_of({{100, 1100, 1000}, {100, 1100, 1000}});
  two_regions.records.push_back({3, -1, 0, 10000, 10, 0, 0});
  EXPECT_EQ(chunks_together_share(two_regions), 0);
}

}  // namespace
