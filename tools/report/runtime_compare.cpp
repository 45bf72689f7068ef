/*
 * Pairs the tm2 and tm1 rates of a pass and, once the pairs have been decided, words them as lines
 * of the report. The work comes in two halves: runtime_comparisons collects undecided pairs, and
 * runtime_lines takes spans of decided ones, which compare_text and verdict_words put into words.
 * Position alone ties the halves together: entry i belongs to entry i of series.threads, so the
 * order must not change in between.
 */
#include "runtime_compare.h"

#include <algorithm>
#include "figure_text.h"

namespace {

// The index also serves for pass.variants, which series_passes fills in the order of
// series.variants. A variant without runs counts as absent.
int variant_index(const Series& series, const std::string& name) {
  for (size_t v = 0; v < series.variants.size(); ++v)
    if (series.variants[v].name == name && !series.variants[v].runs.empty()) return static_cast<int>(v);
  return -1;
}

}  // namespace

std::string verdict_words(Verdict verdict, const std::string& subject) {
  std::string who = subject.empty() ? "" : subject + " ";
  switch (verdict) {
    case VERDICT_FASTER: return who + "faster";
    case VERDICT_SLOWER: return who + "slower";
    case VERDICT_NONE: break;
  }
  return "no clear difference";
}

std::string compare_text(const Comparison& decided, bool verdicts, const std::string& subject) {
  double a = stats_median(stats_measured(decided.a, decided.n)), b = stats_median(stats_measured(decided.b, decided.n));
  std::string ratio = ratio_text(a, b);
  // The order of these checks matters: with verdicts false, a pair prints its bare ratio even if
  // it was not counted.
  if (!decided.tested || ratio == "-") return "-, nothing to compare";
  if (!verdicts) return ratio;
  if (!decided.counted) return ratio + ", too few runs for a verdict";
  return ratio + ", " + verdict_words(decided.verdict, subject);
}

std::vector<Comparison> runtime_comparisons(const SeriesPass& pass, const Series& series) {
  int tm1 = variant_index(series, "tm1"), tm2 = variant_index(series, "tm2");
  if (tm1 < 0 || tm2 < 0) return {};
  const VariantPass &one = pass.variants[tm1], &two = pass.variants[tm2];
  if (!one.has || !two.has) return {};
  std::vector<Comparison> comparisons;
  for (size_t run = 0; run < series.threads.size(); ++run) {
    Comparison c;
    // tm2 is side a, so the ratio is tm2 over tm1 and the verdict speaks of tm2; runtime_lines
    // relies on this when it passes "tm2" as the subject.
    c.a = two.par[run];
    c.b = one.par[run];
    c.n = pass.n;
    comparisons.push_back(c);
  }
  return comparisons;
}

std::string runtime_lines(const std::vector<RuntimeLinesState>& states, bool verdicts) {
  size_t runs = 0;
  for (const RuntimeLinesState& state : states) runs = std::max(runs, state.decided.size());
  if (runs == 0) return "";
  std::string out = "tm2/tm1, ratio of the medians; ";
  out += verdicts ? "faster or slower only where the runs' ranks differ beyond chance across the whole report:\n"
                  : "too few runs for verdicts (see the end of the report):\n";
  for (size_t run = 0; run < runs; ++run)
    for (const RuntimeLinesState& state : states) {
      // States may have fewer comparisons than the longest one, or none.
      if (run >= state.decided.size() || run >= state.series->threads.size()) continue;
      int32_t threads = state.series->threads[run];
      const Comparison& decided = state.decided[run];
      out += "- " + count_text(threads, "thread", "threads");
      if (!state.label.empty()) out += ", " + state.label;
      out += ": " + compare_text(decided, verdicts, "tm2");
      if (verdicts && decided.counted && decided.verdict != VERDICT_NONE && run < state.reasons.size() &&
          !state.reasons[run].empty())
        out += ": " + state.reasons[run];
      out += "\n";
    }
  return out;
}
