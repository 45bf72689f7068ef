// The clause after a verdict and the rows of "Where the time goes", from figures set by hand.
#include "time_table.h"

#include <gtest/gtest.h>

namespace {

TracedCell cell_with(const std::string& variant, int32_t threads, double busy, double work) {
  TracedCell cell;
  cell.state = "shared";
  cell.variant = variant;
  cell.n = 1000;
  cell.threads = threads;
  cell.figures.rounds = 1;
  cell.figures.busy_cores = busy;
  cell.figures.has_work = work > 0;
  cell.figures.work_per_iteration = work;
  cell.figures.speedup = work > 0 ? busy / work : 0;
  cell.figures.mean_chunk_ns = 5000;
  return cell;
}

TEST(TimeTable, VerdictReasonComparesBusyCoresAndWork) {
  struct Case {
    const char* what;
    double busy_a, work_a, busy_b, work_b;
    Verdict verdict;
    std::string reason;
  };
  const std::string not_shown = "; the traced runs do not show the difference";
  const Case cases[] = {
      {"more cores, costlier iterations", 14.6, 256, 3.6, 35, VERDICT_SLOWER,
       "14.6 cores busy against 3.60, each iteration 7.31x costlier"},
      {"cheaper iterations", 1.99, 1.0, 1.98, 2.5, VERDICT_FASTER,
       "1.99 cores busy against 1.98, each iteration 2.50x cheaper"},
      {"within 5%: as costly", 4, 10.4, 1, 10, VERDICT_FASTER,
       "4.00 cores busy against 1.00, each iteration about as costly"},
      {"just beyond 5%", 4, 10.6, 1, 10, VERDICT_FASTER, "4.00 cores busy against 1.00, each iteration 1.06x costlier"},
      {"one side without work figures", 4, 0, 1, 10, VERDICT_FASTER, ""},
      // The timed runs called it, the traced ones point the other way or nowhere.
      {"faster, traced slower", 1.87, 1.0, 1.95, 1.0, VERDICT_FASTER,
       "1.87 cores busy against 1.95, each iteration about as costly" + not_shown},
      {"slower, traced faster", 14.6, 35, 3.6, 256, VERDICT_SLOWER,
       "14.6 cores busy against 3.60, each iteration 7.31x cheaper" + not_shown},
      {"faster, traced 4% faster", 2.08, 1.0, 2.0, 1.0, VERDICT_FASTER,
       "2.08 cores busy against 2.00, each iteration about as costly" + not_shown},
      {"faster, traced 5.5% faster", 2.11, 1.0, 2.0, 1.0, VERDICT_FASTER,
       "2.11 cores busy against 2.00, each iteration about as costly"},
      {"slower, traced 5% slower", 1.9, 1.0, 2.0, 1.0, VERDICT_SLOWER,
       "1.90 cores busy against 2.00, each iteration about as costly"},
      {"no verdict: the clause alone", 1.87, 1.0, 1.95, 1.0, VERDICT_NONE,
       "1.87 cores busy against 1.95, each iteration about as costly"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TracedCell a = cell_with("tm2", 4, c.busy_a, c.work_a), b = cell_with("tm1", 4, c.busy_b, c.work_b);
    EXPECT_EQ(verdict_reason(&a, &b, c.verdict), c.reason);
  }
  TracedCell a = cell_with("tm2", 4, 1, 1);
  EXPECT_EQ(verdict_reason(&a, nullptr, VERDICT_FASTER), "");
  EXPECT_EQ(verdict_reason(nullptr, &a, VERDICT_FASTER), "");
}

TEST(TimeTable, RowsFollowTheListAndTheVariants) {
  TracedSet set;
  set.cells = {cell_with("tm2", 8, 7.5, 99), cell_with("tm1", 8, 7.4, 98), cell_with("tm1", 2, 1.99, 37)};
  TracedCell other_pass = cell_with("tm1", 2, 1, 1);
  other_pass.n = 5000;
  set.cells.push_back(other_pass);
  // 2 before 8 as the list has them, each once; tm1 before tm2; the other pass left out.
  std::string table = time_table(1000, {2, 8, 2, 0}, {"tm1", "tm2"}, set);
  std::vector<std::string> rows;
  for (size_t at = table.find("\n| tm"); at != std::string::npos; at = table.find("\n| tm", at + 1))
    rows.push_back(table.substr(at + 1, 9));  // "| tm1 | 2"
  EXPECT_EQ(rows, (std::vector<std::string>{"| tm1 | 2", "| tm1 | 8", "| tm2 | 8"})) << table;
  EXPECT_EQ(time_table(2000, {2, 8}, {"tm1", "tm2"}, set), "");
  // Each run under its own verdict: 2 threads has no tm2 trace, 8 threads was called faster
  // by the timed runs although its traces are within 5% of each other.
  std::vector<Comparison> decided(2);
  decided[1].verdict = VERDICT_FASTER;
  EXPECT_EQ(verdict_reasons(set, "shared", 1000, {2, 8}, decided),
            (std::vector<std::string>{"",
                                      "7.50 cores busy against 7.40, each iteration about as costly; the traced "
                                      "runs do not show the difference"}));
  EXPECT_EQ(verdict_reasons(set, "shared", 1000, {2, 8}, {}),
            (std::vector<std::string>{"", "7.50 cores busy against 7.40, each iteration about as costly"}));
}

}  // namespace
