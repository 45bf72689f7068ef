/*
 * Sets out traced cells as a table and words the clause that goes with a verdict. time_table
 * collects its cells before it writes anything, because the introduction gives the range of traced
 * runs over all rows. verdict_reasons looks up the tm2 and tm1 cells of each parallel run and
 * hands them to verdict_reason, tm2 as a. The figures arrive ready in each cell's Explained; here
 * they are only compared and formatted.
 */
#include "time_table.h"

#include <algorithm>
#include <cmath>

#include "figure_text.h"
#include "markdown_row.h"

namespace {

// Each positive thread count once, in list order.
std::vector<int32_t> distinct_threads(const std::vector<int32_t>& threads) {
  std::vector<int32_t> out;
  for (int32_t t : threads)
    if (t > 0 && std::find(out.begin(), out.end(), t) == out.end()) out.push_back(t);
  return out;
}

// Equal bounds give a single count, such as "3 runs"; otherwise the text reads like "2 to 3 runs".
std::string rounds_text(int low, int high) {
  if (low == high) return count_text(low, "run", "runs");
  return std::to_string(low) + " to " + count_text(high, "run", "runs");
}

}  // namespace

std::string time_table(int32_t n, const std::vector<int32_t>& threads, const std::vector<std::string>& variants,
                       const TracedSet& traced) {
  // Asked of the whole set, not of this pass, so tables made from one set agree on whether they
  // have a State column.
  bool with_state = traced_has_state(traced, state_private);
  std::vector<std::string> states = {state_shared};
  if (with_state) states.push_back(state_private);

  // The pointers lead into traced.cells, and the loop order gives the row order: state, then
  // thread count, then variant.
  std::vector<const TracedCell*> rows;
  for (const std::string& state : states)
    for (int32_t t : distinct_threads(threads))
      for (const std::string& variant : variants)
        if (const TracedCell* cell = traced_find(traced, state, variant, n, t)) rows.push_back(cell);
  if (rows.empty()) return "";

  // seq_low starts at -1 for "none seen", since a start of 0 would win every min. Cells without
  // sequential runs stay out of that range, and if all lack them the clause about the sequential
  // program is dropped.
  int low = rows[0]->figures.rounds, high = low, seq_low = -1, seq_high = 0;
  for (const TracedCell* cell : rows) {
    low = std::min(low, cell->figures.rounds);
    high = std::max(high, cell->figures.rounds);
    if (cell->seq_rounds > 0) {
      seq_low = seq_low < 0 ? cell->seq_rounds : std::min(seq_low, cell->seq_rounds);
      seq_high = std::max(seq_high, cell->seq_rounds);
    }
  }

  std::string out = "### Where the time goes\n\n";
  out += "From traced runs apart from the timed ones (" + rounds_text(low, high) + " of each cell";
  if (seq_low > 0) out += ", " + rounds_text(seq_low, seq_high) + " of the sequential program";
  out +=
      "): cores busy = chunk CPU time / wall time, work per iteration = chunk CPU time per iteration / the "
      "sequential loop's, speedup = cores busy / work per iteration.\n\n";

  std::vector<std::string> header = {"Runtime"};
  if (with_state) header.push_back("State");
  header.insert(header.end(), {"Threads", "Speedup", "Cores busy", "Work per iteration", "No chunk running",
                               "before / between / after", "Waiting for a core", "Cores used", "Mean chunk"});
  std::vector<std::string> align(header.size(), "---:");
  align[0] = "---";
  if (with_state) align[1] = "---";
  markdown_row(&out, header);
  markdown_row(&out, align);

  bool short_chunks = false;
  for (const TracedCell* cell : rows) {
    // Without work figures, the speedup and the work per iteration show "-"; the other columns do
    // not depend on them.
    const Explained& e = cell->figures;
    std::vector<std::string> row = {cell->variant};
    if (with_state) row.push_back(cell->state);
    std::string mean = e.mean_chunk_ns > 0 ? duration_text(e.mean_chunk_ns) : "-";
    if (e.short_chunks) {
      mean += " (inexact)";
      short_chunks = true;
    }
    row.insert(
        row.end(),
        {std::to_string(cell->threads), e.has_work ? significant_text(e.speedup) : "-", significant_text(e.busy_cores),
         e.has_work ? significant_text(e.work_per_iteration) : "-", percent_text(e.no_chunk_share),
         percent_text(e.before_share) + " / " + percent_text(e.between_share) + " / " + percent_text(e.after_share),
         percent_text(e.waiting_share), half_step_text(e.cores_used), mean});
    markdown_row(&out, row);
  }
  if (short_chunks)
    out += "\n(inexact): the chunks lasted under " + std::to_string(std::lround(short_chunk_ns / 1000)) + " us" +
           " on average, near the clocks' resolution; that row's figures are not exact.\n";
  return out;
}

std::string verdict_reason(const TracedCell* a, const TracedCell* b, Verdict verdict) {
  if (!a || !b || !a->figures.has_work || !b->figures.has_work) return "";
  constexpr double apart = 1.05;  // two figures closer than 5% count as the same
  const Explained &ea = a->figures, &eb = b->figures;
  std::string out =
      significant_text(ea.busy_cores) + " cores busy against " + significant_text(eb.busy_cores) + ", each iteration ";
  const double work = ea.work_per_iteration / eb.work_per_iteration;
  // The logarithm treats both directions alike: ratios between about 0.952 (1 / 1.05) and 1.05
  // count as equal. Work of 2.0 against 1.6 gives "1.25x costlier", and the reverse, 0.8, is
  // inverted to "1.25x cheaper".
  if (std::fabs(std::log(work)) < std::log(apart))
    out += "about as costly";
  else if (work > 1)
    out += significant_text(work) + "x costlier";
  else
    out += significant_text(1 / work) + "x cheaper";
  // The table's speedup column is cores busy / work per iteration.
  const double speed = ea.speedup / eb.speedup;
  // Traced speedups of 3.0 and 2.9 give 1.034, which is short of 1.05, so a verdict of faster gets
  // the remark that the traced runs do not show it.
  const bool shown = (verdict == VERDICT_FASTER && speed >= apart) || (verdict == VERDICT_SLOWER && speed <= 1 / apart);
  if (verdict != VERDICT_NONE && !shown) out += "; the traced runs do not show the difference";
  return out;
}

std::vector<std::string> verdict_reasons(const TracedSet& traced, const std::string& state, int32_t n,
                                         const std::vector<int32_t>& threads, std::span<const Comparison> decided) {
  std::vector<std::string> reasons;
  for (size_t run = 0; run < threads.size(); ++run) {
    // decided may be shorter than threads, or empty. VERDICT_NONE then still yields the clause on
    // cores and work, without the remark on the difference. Repeated thread counts keep their own
    // entries, because runtime_lines picks reasons by run index.
    const Verdict verdict = run < decided.size() ? decided[run].verdict : VERDICT_NONE;
    reasons.push_back(verdict_reason(traced_find(traced, state, "tm2", n, threads[run]),
                                     traced_find(traced, state, "tm1", n, threads[run]), verdict));
  }
  return reasons;
}
