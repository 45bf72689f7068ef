// The clause after a verdict and the rows of "Where the time goes", from figures set by hand.
#include "time_table.h"

#include <gtest/gtest.h>

#include "model_fixture.h"
#include "model_verdicts.h"
#include "verdict_reading.h"
#include "verdict_text.h"

namespace {

// Speedup is derived as busy / work, so the two traced figures fix it: 14.6 busy at work 256 gives
// about 0.057. A work of 0 stands for a cell without work figures; has_work is then false and
// speedup stays 0 instead of dividing by zero.
Explained cell_with(double busy, double work) {
  Explained figures;
  figures.rounds = 1;
  figures.busy_cores = busy;
  figures.has_work = work > 0;
  figures.work_per_iteration = work;
  figures.speedup = work > 0 ? busy / work : 0;
  figures.mean_chunk_ns = 5000;
  return figures;
}

// Both runtimes, one run each, through passes of the given counts with the thread list given.
Series series_of(const std::vector<int32_t>& passes, const std::vector<int32_t>& threads) {
  Series series;
  series.runs = 1;
  series.threads = threads;
  for (const char* name : {"tm1", "tm2"}) {
    SeriesMember member{std::string("rv2") + name + ".1.txt", {}, {}};
    // One line per pass and one rate per entry of the thread list, repeated or zero entries
    // included, so rates and threads keep the same length. Both runtimes get the same rates, so
    // the timed figures favour neither.
    for (int32_t n : passes) {
      ResultsLine line;
      line.n = n;
      line.seq_rate = 1000;
      line.rates.assign(threads.size(), 500);
      member.lines.push_back(line);
    }
    series.variants.push_back({name, {member}});
  }
  return series;
}

TEST(TimeTable, VerdictReasonComparesBusyCoresAndWork) {
  struct Case {
    const char* what;
    double busy_a, work_a, busy_b, work_b;
    Verdict verdict;
    std::string reason;
  };
  const std::string not_shown = "; the traced runs do not show the difference";
  // The cost ratio is work_a against work_b: 256 / 35 = 7.31x costlier, while 1.0 against 2.5 is
  // 2.50x cheaper. The tail depends on the speedups instead: 2.08 against 2.00 at equal work is 4%
  // and gets it, 2.11 against 2.00 is 5.5% and does not.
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
    Explained a = cell_with(c.busy_a, c.work_a), b = cell_with(c.busy_b, c.work_b);
    EXPECT_EQ(reason_text(verdict_reason_decide(&a, &b, c.verdict)), c.reason);
  }
  // With either side absent there is nothing to compare, so the text is empty even though a
  // verdict was given.
  Explained a = cell_with(1, 1);
  EXPECT_EQ(reason_text(verdict_reason_decide(&a, nullptr, VERDICT_FASTER)), "");
  EXPECT_EQ(reason_text(verdict_reason_decide(nullptr, &a, VERDICT_FASTER)), "");
}

TEST(TimeTable, RowsFollowTheListAndTheVariants) {
  // The list holds 2 twice and a 0, to show that a repeated count gives no second row and an
  // untraced one gives none.
  ReportModel model = model_of(series_of({1000, 5000, 2000}, {2, 8, 2, 0}));
  // Traces go in with tm2 before tm1 and 8 before 2, so the expected row order cannot come from
  // the order of insertion.
  cells_trace(&model, "shared", "tm2", 1000, 8, cell_with(7.5, 99));
  cells_trace(&model, "shared", "tm1", 1000, 8, cell_with(7.4, 98));
  cells_trace(&model, "shared", "tm1", 1000, 2, cell_with(1.99, 37));
  cells_trace(&model, "shared", "tm1", 5000, 2, cell_with(1, 1));
  // 2 before 8 as the list has them, each once; tm1 before tm2; the other pass left out.
  std::string table = time_table(model, model_pass_views(model)[0]);
  std::vector<std::string> rows;
  // Each match starts at the newline before a row, hence at + 1 to drop it; nine characters reach
  // just past the one-digit thread count.
  for (size_t at = table.find("\n| tm"); at != std::string::npos; at = table.find("\n| tm", at + 1))
    rows.push_back(table.substr(at + 1, 9));  // "| tm1 | 2"
  EXPECT_EQ(rows, (std::vector<std::string>{"| tm1 | 2", "| tm1 | 8", "| tm2 | 8"})) << table;
  // The 2000 pass has no traced cell, so its table is empty text rather than a header without
  // rows.
  EXPECT_EQ(time_table(model, model_pass_views(model)[2]), "");
  // Each run under its own verdict: 2 threads has no tm2 trace, 8 threads was called faster
  // by the timed runs although its traces are within 5% of each other.
  ReportModel decided = model_of(series_of({1000}, {2, 8}));
  cells_trace(&decided, "shared", "tm2", 1000, 8, cell_with(7.5, 99));
  cells_trace(&decided, "shared", "tm1", 1000, 8, cell_with(7.4, 98));
  cells_trace(&decided, "shared", "tm1", 1000, 2, cell_with(1.99, 37));
  model_verdicts_decide(&decided);
  // Sets the answers by hand over what model_verdicts_decide left, then collects the reasons for 2
  // and 8 threads in that order. Both cells are written on each call, so the second call does not
  // inherit ANSWER_FASTER from the first.
  auto reasons = [&](Verdict eight) {
    std::vector<std::string> out;
    for (int32_t threads : {2, 8}) {
      ModelCell* tm2 = cells_at(&decided, "shared", "tm2", 1000, threads)[0];
      tm2->runtime.decided.answer = threads == 8 && eight == VERDICT_FASTER ? ANSWER_FASTER : ANSWER_OPEN;
      out.push_back(reason_text(runtime_reason_decide(decided, *tm2)));
    }
    return out;
  };
  // At 8 threads the speedups are 7.5 / 99 = 0.0758 and 7.4 / 98 = 0.0755, too close to bear out a
  // faster verdict, so the tail appears.
  EXPECT_EQ(reasons(VERDICT_FASTER),
            (std::vector<std::string>{"",
                                      "7.50 cores busy against 7.40, each iteration about as costly; the traced "
                                      "runs do not show the difference"}));
  // With the answer open there is no verdict for the traces to contradict, so the same figures
  // give the clause alone.
  EXPECT_EQ(reasons(VERDICT_NONE),
            (std::vector<std::string>{"", "7.50 cores busy against 7.40, each iteration about as costly"}));
}

}  // namespace

namespace {

// A sequential run the machine slowed is said to be behind the figures; a quiet one is not.
TEST(TimeTable, ASequentialRunThatWaitedForACoreIsSaid) {
  struct Case {
    double waiting;
    bool transfers;
    std::string said;
  };
  // Left without its closing stop, because the ending depends on whether transfers were measured.
  const std::string said =
      " The sequential loop waited for a core for 44.9% of its traced time, so these figures are against a loop the "
      "machine slowed as much";
  // A share of 0.049 is still quiet, and measured transfers add nothing by themselves: their
  // ending appears only together with the waiting sentence.
  const Case cases[] = {{0.004, false, ""},
                        {0.049, true, ""},
                        {0.449, false, said + "."},
                        {0.449, true, said + "; the line transfers are against its CPU time."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.waiting);
    ReportModel model = model_of(series_of({1000}, {2}));
    cells_trace(&model, "shared", "tm1", 1000, 2, cell_with(1.99, 37));
    cells_at(&model, "shared", "tm1", 1000, 2)[0]->seq_waiting_share = c.waiting;
    model.transfers.present = model.transfers.measured = c.transfers;
    TimeSection section;
    ASSERT_TRUE(time_section(model, model_pass_views(model)[0], &section));
    const std::string plain = "speedup = cores busy / work per iteration.";
    // Everything after the plain formula is compared, so a quiet run must leave the note ending
    // there. The check for npos comes first because the offset below is meaningless without a
    // match.
    const size_t at = section.note.find(plain);
    ASSERT_NE(at, std::string::npos) << section.note;
    EXPECT_EQ(section.note.substr(at + plain.size()), c.said);
  }
}

}  // namespace
