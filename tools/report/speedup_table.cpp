/*
 * Formats one pass as a Markdown table with three columns for each variant that has runs.
 * cell_text shows the rates and their spread, while speedups and efficiencies are worked from the
 * unrounded medians of cell_median, so they can differ slightly from a division of the figures
 * shown. The noisy flag is set but not cleared here, so one flag can gather over several cells or
 * tables and the caller must start it at false.
 */
#include "speedup_table.h"

#include <cmath>
#include <cstdio>

#include "figure_text.h"
#include "markdown_row.h"
#include "series_stats.h"

namespace {

// Both rates must be above 0: cell_median gives 0 when every run failed, and seq_rate is a
// divisor.
bool has_speedup(double rate, double seq_rate) { return rate > 0 && seq_rate > 0; }

std::string whole(double rate) { return std::to_string(std::llround(rate)); }

}  // namespace

std::string cell_text(const std::vector<int64_t>& rates, int32_t n, bool* noisy) {
  // Must come before the filter: with no iterations a rate of 0 is a result, not a failure.
  if (n == 0) return "0";
  std::vector<int64_t> measured = stats_measured(rates, n);
  if (measured.empty()) return "failed";
  std::string text;
  if (measured.size() == 1) {
    text = std::to_string(measured[0]);
  } else {
    RateRange range = stats_range(measured);
    text = whole(stats_median(measured)) + " [" + std::to_string(range.min) + "-" + std::to_string(range.max) + "]";
    if (stats_noisy(range)) {
      text += "*";
      *noisy = true;
    }
  }
  // The runs that stats_measured dropped are the failed ones. With three rates of which one was
  // dropped, the text ends in " (1 of 3 failed)"; this also applies when a single rate is left.
  size_t failed = rates.size() - measured.size();
  if (failed > 0) text += " (" + std::to_string(failed) + " of " + std::to_string(rates.size()) + " failed)";
  return text;
}

double cell_median(const std::vector<int64_t>& rates, int32_t n) { return stats_median(stats_measured(rates, n)); }

std::string speedup_text(double rate, double seq_rate) {
  if (!has_speedup(rate, seq_rate)) return "-";
  return fixed_text(rate / seq_rate, 3);
}

std::string efficiency_text(double rate, double seq_rate, int32_t threads) {
  if (!has_speedup(rate, seq_rate) || threads <= 0) return "-";
  // A rate of 600 over a sequential 200 is a speedup of 3; on 4 threads that is an efficiency of
  // 0.75.
  return fixed_text(rate / seq_rate / threads, 3);
}

std::string speedup_table(const SeriesPass& pass, const Series& series, bool* noisy) {
  std::string out = "## " + std::to_string(pass.n) + " iterations\n\n";

  std::vector<std::string> header = {"Threads"};
  std::vector<std::string> align = {"---:"};
  for (const SeriesVariant& v : series.variants) {
    // The rows below skip variants by this same test; if the tests differed, cells would land
    // under the wrong headings.
    if (v.runs.empty()) continue;
    for (const char* what : {" Dhrystones/s", " speedup", " efficiency"}) {
      header.push_back(v.name + what);
      align.push_back("---:");
    }
  }
  markdown_row(&out, header);
  markdown_row(&out, align);

  std::vector<std::string> seq_row = {"seq"};
  for (size_t v = 0; v < series.variants.size(); ++v) {
    if (series.variants[v].runs.empty()) continue;
    const VariantPass& vp = pass.variants[v];
    seq_row.push_back(vp.has ? cell_text(vp.seq, pass.n, noisy) : "-");
    seq_row.push_back("-");
    seq_row.push_back("-");
  }
  markdown_row(&out, seq_row);

  for (size_t run = 0; run < series.threads.size(); ++run) {
    int32_t threads = series.threads[run];
    std::vector<std::string> row = {std::to_string(threads)};
    for (size_t v = 0; v < series.variants.size(); ++v) {
      if (series.variants[v].runs.empty()) continue;
      const VariantPass& vp = pass.variants[v];
      // The variant has runs, but none reached this pass. Its columns exist, so they are filled
      // with dashes.
      if (!vp.has) {
        row.insert(row.end(), {"-", "-", "-"});
        continue;
      }
      double rate = cell_median(vp.par[run], pass.n), seq = cell_median(vp.seq, pass.n);
      row.push_back(cell_text(vp.par[run], pass.n, noisy));
      row.push_back(speedup_text(rate, seq));
      row.push_back(efficiency_text(rate, seq, threads));
    }
    markdown_row(&out, row);
  }
  return out;
}

std::string noisy_footnote(int runs) {
  return "* noisy: the fastest of the cell's runs (K = " + std::to_string(runs) +
         " per driver) was more than 25% faster than the slowest; its median is uncertain.\n";
}
