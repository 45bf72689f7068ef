// The names of a series' traces: built and parsed in one place, one name per traced run.
#include <gtest/gtest.h>

#include "series_files.h"

namespace {

std::string described(const TraceName& name) {
  return name.state + " " + name.program + " n " + std::to_string(name.n) + " threads " + std::to_string(name.threads) +
         " round " + std::to_string(name.round) + " occurrence " + std::to_string(name.occurrence);
}

TEST(SeriesTraceName, EveryRunHasOneNameThatReadsBack) {
  struct Case {
    TraceName name;
    const char* file_name;
  };
  const Case cases[] = {
      {{"shared", "tm2", 200000, 20000, 1}, "shared.tm2.200000.20000.1.txt"},
      {{"private", "tm1", 1000, 4, 12}, "private.tm1.1000.4.12.txt"},
      {{"shared", "seq", 0, 1, 1}, "shared.seq.0.1.1.txt"},
      {{"shared", "tm2", 2147483647, 2147483647, 2147483647}, "shared.tm2.2147483647.2147483647.2147483647.txt"},
      // A count that a list repeats: its later runs carry their occurrence before the round.
      {{"shared", "tm2", 20000, 2, 1, 1}, "shared.tm2.20000.2.1.1.txt"},
      {{"private", "seq", 20000, 1, 3, 2}, "private.seq.20000.1.2.3.txt"},
      {{"shared", "tm1", 20000, 2, 10, 10}, "shared.tm1.20000.2.10.10.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file_name);
    EXPECT_EQ(series_trace_name(c.name), c.file_name);
    EXPECT_EQ(series_trace_path("runs/traces", c.name), std::string("runs/traces/") + c.file_name);
    TraceName read;
    ASSERT_TRUE(series_trace_name_parse(c.file_name, &read));
    EXPECT_EQ(described(read), described(c.name));
  }
}

TEST(SeriesTraceName, ANameItDoesNotMakeIsRefused) {
  const char* refused[] = {
      // Copies and names with more or fewer parts.
      "shared.tm2.20000.2.1.txt.bak",
      "shared.tm2.20000.2.1.1.txt.bak",
      "shared.tm2.20000.2.1.1.1.txt",
      "shared.tm2.20000.1.txt",
      "shared.tm2.20000.2.1",
      "shared.tm2.20000.2.1.raw",
      "shared.tm2.20000.2.1.TXT",
      ".shared.tm2.20000.2.1.txt.0123456789abcdef.tmp",
      // Rounds count from 1; an occurrence is written only from 1 on.
      "shared.tm2.20000.2.0.txt",
      "shared.tm2.20000.2.1.0.txt",
      "shared.tm2.20000.2.0.1.txt",
      // The sequential program runs one thread; a parallel run has at least one.
      "shared.seq.20000.2.1.txt",
      "private.seq.20000.4.1.1.txt",
      "shared.tm2.20000.0.1.txt",
      // One spelling per number: no sign, no leading zero, no space, nothing but digits.
      "shared.tm2.020000.2.1.txt",
      "shared.tm2.20000.02.1.txt",
      "shared.tm2.20000.2.01.txt",
      "shared.tm2.20000.2.01.1.txt",
      "shared.tm2.+20000.2.1.txt",
      "shared.tm2.-20000.2.1.txt",
      "shared.tm2.20000.-2.1.txt",
      "shared.tm2.20000.2.-1.1.txt",
      "shared.tm2.20000. 2.1.txt",
      "shared.tm2.2e4.2.1.txt",
      "shared.tm2..2.1.txt",
      "shared.tm2.20000..1.txt",
      "shared.tm2.20000.2..1.txt",
      "shared.tm2.2147483648.2.1.txt",
      "shared.tm2.20000.2.2147483648.txt",
      "shared.tm2.20000.2.2147483648.1.txt",
      // Known states and programs only.
      "Shared.tm2.20000.2.1.txt",
      "both.tm2.20000.2.1.txt",
      "shared.tm3.20000.2.1.txt",
      "shared..20000.2.1.txt",
      "",
  };
  for (const char* file_name : refused) {
    SCOPED_TRACE(file_name);
    TraceName name;
    EXPECT_FALSE(series_trace_name_parse(file_name, &name));
  }
}

}  // namespace
