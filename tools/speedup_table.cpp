/*
 * Turns one pass's results into Markdown text, with failed or missing figures shown as words or
 * dashes instead of numbers. speedup_table puts together the header, the sequential row and the
 * parallel rows, skipping absent variants in each so that the columns stay aligned.
 */
#include "speedup_table.h"

#include <cstdio>

namespace {

// The largest quotient of two positive int64_t rates has 19 digits before the point, so 64 bytes
// are enough.
std::string fixed3(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

bool has_speedup(int64_t rate, int64_t seq_rate) { return rate > 0 && seq_rate > 0; }

void table_row(std::string* out, std::vector<std::string> cells) {
  *out += "|";
  for (const std::string& cell : cells) *out += " " + cell + " |";
  *out += "\n";
}

}  // namespace

std::string rate_text(int64_t rate) { return rate == 0 ? "failed" : std::to_string(rate); }

std::string speedup_text(int64_t rate, int64_t seq_rate) {
  // A rate of 3000 over a sequential 1000 gives 3.000; a failed run, rate 0, gives a dash.
  if (!has_speedup(rate, seq_rate)) return "-";
  return fixed3(static_cast<double>(rate) / static_cast<double>(seq_rate));
}

std::string efficiency_text(int64_t rate, int64_t seq_rate, int32_t threads) {
  if (!has_speedup(rate, seq_rate) || threads <= 0) return "-";
  // Divides the unrounded speedup: 3000 over 1000 on 4 threads gives 0.750.
  return fixed3(static_cast<double>(rate) / static_cast<double>(seq_rate) / threads);
}

std::string speedup_table(const Pass& pass, const std::vector<VariantResults>& variants,
                          const std::vector<int32_t>& threads) {
  std::string out = "## " + std::to_string(pass.n) + " iterations\n\n";

  std::vector<std::string> header = {"Threads"};
  std::vector<std::string> align = {"---:"};
  for (const VariantResults& v : variants) {
    if (!v.present) continue;
    for (const char* what : {" Dhrystones/s", " speedup", " efficiency"}) {
      header.push_back(v.name + what);
      align.push_back("---:");
    }
  }
  table_row(&out, header);
  table_row(&out, align);

  std::vector<std::string> seq_row = {"seq"};
  for (size_t v = 0; v < variants.size(); ++v) {
    if (!variants[v].present) continue;
    // pass.line runs parallel to variants, so v must count absent variants too; a null entry means
    // this variant has no results for the pass.
    const ResultsLine* line = pass.line[v];
    seq_row.push_back(line ? rate_text(line->seq_rate) : "-");
    seq_row.push_back("-");
    seq_row.push_back("-");
  }
  table_row(&out, seq_row);

  for (size_t run = 0; run < threads.size(); ++run) {
    std::vector<std::string> row = {std::to_string(threads[run])};
    for (size_t v = 0; v < variants.size(); ++v) {
      if (!variants[v].present) continue;
      const ResultsLine* line = pass.line[v];
      if (!line) {
        row.insert(row.end(), {"-", "-", "-"});
        continue;
      }
      // rates must hold an entry for each element of threads, as the index is not checked.
      int64_t rate = line->rates[run];
      row.push_back(rate_text(rate));
      row.push_back(speedup_text(rate, line->seq_rate));
      row.push_back(efficiency_text(rate, line->seq_rate, threads[run]));
    }
    table_row(&out, row);
  }
  return out;
}
