#include "runtime_compare.h"

#include <algorithm>
#include <cstdio>

#include "speedup_table.h"

namespace {

int variant_index(const Series& series, const std::string& name) {
  for (size_t v = 0; v < series.variants.size(); ++v)
    if (series.variants[v].name == name && !series.variants[v].runs.empty()) return static_cast<int>(v);
  return -1;
}

}  // namespace

std::string verdict_words(Verdict verdict, const std::string& subject) {
  std::string who = subject.empty() ? "" : subject + " ";
  switch (verdict) {
    case VERDICT_FASTER:
      return who + "faster";
    case VERDICT_SLOWER:
      return who + "slower";
    case VERDICT_NONE:
      break;
  }
  return "no clear difference";
}

std::string ratio_text(double a, double b) {
  if (a <= 0 || b <= 0) return "-";
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", a / b);
  return text;
}

Comparison cells_compare(const std::vector<int64_t>& a, const std::vector<int64_t>& b, int32_t n) {
  std::vector<int64_t> ma = stats_measured(a, n), mb = stats_measured(b, n);
  Comparison comparison;
  comparison.ratio = ratio_text(stats_median(ma), stats_median(mb));
  if (comparison.ratio != "-") comparison.verdict = stats_verdict(ma, mb);
  return comparison;
}

std::string comparison_text(const Comparison& comparison, const std::string& subject) {
  if (comparison.ratio == "-") return "-, nothing to compare";
  return comparison.ratio + ", " + verdict_words(comparison.verdict, subject);
}

std::string compare_text(const std::vector<int64_t>& a, const std::vector<int64_t>& b, int32_t n,
                         const std::string& subject) {
  return comparison_text(cells_compare(a, b, n), subject);
}

std::string runtime_lines(const SeriesPass& pass, const Series& series) {
  RuntimeLinesState alone;
  alone.pass = &pass;
  alone.series = &series;
  return runtime_lines({alone});
}

std::string runtime_lines(const std::vector<RuntimeLinesState>& states) {
  struct Side {
    const RuntimeLinesState* state;
    const VariantPass *one, *two;
  };
  std::vector<Side> sides;
  size_t runs = 0;
  for (const RuntimeLinesState& state : states) {
    if (!state.pass || !state.series) continue;
    int tm1 = variant_index(*state.series, "tm1"), tm2 = variant_index(*state.series, "tm2");
    if (tm1 < 0 || tm2 < 0 || state.series->threads.empty()) continue;
    const VariantPass &one = state.pass->variants[tm1], &two = state.pass->variants[tm2];
    if (!one.has || !two.has) continue;
    sides.push_back({&state, &one, &two});
    runs = std::max(runs, state.series->threads.size());
  }
  if (sides.empty()) return "";
  std::string out = "tm2/tm1, ratio of the medians; faster or slower only when every run of one beat every run of the other:\n";
  for (size_t run = 0; run < runs; ++run)
    for (const Side& side : sides) {
      const RuntimeLinesState& state = *side.state;
      if (run >= state.series->threads.size()) continue;
      int32_t threads = state.series->threads[run];
      out += "- " + std::to_string(threads) + (threads == 1 ? " thread" : " threads");
      if (!state.label.empty()) out += ", " + state.label;
      Comparison comparison = cells_compare(side.two->par[run], side.one->par[run], state.pass->n);
      out += ": " + comparison_text(comparison, "tm2");
      if (comparison.verdict != VERDICT_NONE && run < state.reasons.size() && !state.reasons[run].empty())
        out += ": " + state.reasons[run];
      out += "\n";
    }
  return out;
}
