#include "runtime_compare.h"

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

std::string compare_text(const std::vector<int64_t>& a, const std::vector<int64_t>& b, int32_t n,
                         const std::string& subject) {
  std::vector<int64_t> ma = stats_measured(a, n), mb = stats_measured(b, n);
  std::string ratio = ratio_text(stats_median(ma), stats_median(mb));
  if (ratio == "-") return "-, nothing to compare";
  return ratio + ", " + verdict_words(stats_verdict(ma, mb), subject);
}

std::string runtime_lines(const SeriesPass& pass, const Series& series) {
  int tm1 = variant_index(series, "tm1"), tm2 = variant_index(series, "tm2");
  if (tm1 < 0 || tm2 < 0 || series.threads.empty()) return "";
  const VariantPass &one = pass.variants[tm1], &two = pass.variants[tm2];
  if (!one.has || !two.has) return "";
  std::string out = "tm2/tm1, ratio of the medians; faster or slower only when every run of one beat every run of the other:\n";
  for (size_t run = 0; run < series.threads.size(); ++run) {
    int32_t threads = series.threads[run];
    out += "- " + std::to_string(threads) + (threads == 1 ? " thread: " : " threads: ");
    out += compare_text(two.par[run], one.par[run], pass.n, "tm2") + "\n";
  }
  return out;
}
