/*
 * Plans, writes and reads back one round of ceiling measurements. ceiling_plan turns the iteration
 * and thread lists into the runs to make; ceiling_write stores a round as ceiling_text lays it
 * out, and ceiling_read takes it back through cores_fault and line_fault. Those two return an
 * empty string for a good line and fill in their output as they go. The cores line has to be read
 * first, since each measurement line is checked against it.
 */
#include "ceiling_file.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <utility>

#include "count_list.h"
#include "int_text.h"
#include "per_thread.h"
#include "results_format.h"
#include "shown_text.h"
#include "text_split.h"
#include "whole_file.h"

namespace {

// The words of a line, or none unless there are exactly count of them, single spaces between.
std::vector<std::string> words_of(const std::string& text, size_t count) {
  std::vector<std::string> words = text_split(text, ' ');
  // Two spaces in a row leave an empty word, so the whole line is refused rather than read with
  // the gap ignored.
  for (const std::string& word : words)
    if (word.empty()) return {};
  return words.size() == count ? words : std::vector<std::string>{};
}

std::string cores_fault(const std::string& text, CeilingRound* round) {
  std::vector<std::string> words = words_of(text, 2);
  if (words.empty() || words[0] != "cores") return "expected 'cores <count>'";
  if (!int_text_parse_plain(words[1], &round->cores) || round->cores < 1)
    return text_quoted(words[1]) + " is not a core count";
  return "";
}

std::string line_fault(const std::string& text, int cores, CeilingLine* line) {
  std::vector<std::string> words = words_of(text, 4);
  if (words.empty()) return "expected four numbers between single spaces: n, threads, each, rate";
  if (!int_text_parse_plain(words[0], &line->n) || line->n < 1)
    return text_quoted(words[0]) + " is not an iteration count";
  if (!int_text_parse_plain(words[1], &line->threads) || line->threads < 1)
    return text_quoted(words[1]) + " is not a thread count";
  // ceiling_plan caps the processes at the cores, so a plan made for the same cores never gives a
  // larger count.
  if (line->threads > cores)
    return std::to_string(line->threads) + " processes are more than the " + std::to_string(cores) +
           " cores the file gives";
  if (!int_text_parse_plain(words[2], &line->each) || line->each < 1)
    return text_quoted(words[2]) + " is not an iteration count per process";
  // 0 passes, as the mark of a failed measurement; a minus sign does not, since the plain form
  // takes digits only.
  if (!int_text_parse_plain(words[3], &line->rate)) return text_quoted(words[3]) + " is not a rate";
  if (line->rate > results_rate_max)
    return text_quoted(words[3]) + " is beyond the largest rate the report holds (" + std::to_string(results_rate_max) +
           ")";
  return "";
}

}  // namespace

std::vector<CeilingRun> ceiling_plan(const std::vector<int32_t>& iterations, const std::vector<int32_t>& threads,
                                     int cores) {
  std::vector<CeilingRun> plan;
  // count_list_runs drops only neighbouring repeats; this set also catches later ones, and thread
  // counts that the cap makes equal.
  std::set<std::pair<int32_t, int32_t>> seen;
  for (int32_t n : count_list_runs(iterations)) {
    if (n < 1) continue;
    for (int32_t t : count_list_runs(threads)) {
      if (t < 1) continue;
      // With 15 cores, thread counts 16 and 20 both become 15 processes, and only the first is
      // kept. Cores below 1 count as 1, which keeps the divisor positive.
      const int32_t processes = std::min(t, static_cast<int32_t>(std::max(cores, 1)));
      const int32_t each = per_thread(n, processes);
      // For n = 4 and 8 processes the quotient 0.5 truncates to 0, so no run is planned.
      if (each >= 1 && seen.insert({n, processes}).second) plan.push_back({n, processes, each});
    }
  }
  return plan;
}

std::string ceiling_text(const CeilingRound& round) {
  std::string out = std::string(ceiling_heading) + "\ncores " + std::to_string(round.cores) + "\n";
  for (const CeilingLine& line : round.lines)
    out += std::to_string(line.n) + " " + std::to_string(line.threads) + " " + std::to_string(line.each) + " " +
           std::to_string(line.rate) + "\n";
  return out;
}

bool ceiling_write(const std::string& path, const CeilingRound& round, std::string* error) {
  return file_write(path, ceiling_text(round), error);
}

bool ceiling_read(const std::string& path, CeilingRound* round, std::string* error) {
  std::string whole;
  if (!file_read(path, &whole, error)) return false;
  // Filled apart from *round, which keeps its old contents on any fault and is replaced only once
  // every line has passed.
  CeilingRound read;
  std::set<std::pair<int32_t, int32_t>> seen;
  std::vector<std::string> lines = text_split(whole, '\n');
  // A final line end leaves an empty last part.
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  auto fault = [&](size_t number, const std::string& why) {
    *error = path + ":" + std::to_string(number) + ": " + why;
    return false;
  };
  if (lines.empty() || lines[0] != ceiling_heading)
    return fault(1, std::string("not a ceiling file (its first line is not '") + ceiling_heading + "')");
  if (lines.size() < 2) return fault(2, "no 'cores' line");
  std::string why = cores_fault(lines[1], &read);
  if (!why.empty()) return fault(2, why);
  // Index 2 is the file's third line, hence i + 1 in the messages. A blank line here is a fault,
  // as only one empty part at the end was dropped.
  for (size_t i = 2; i < lines.size(); ++i) {
    CeilingLine line;
    why = line_fault(lines[i], read.cores, &line);
    if (!why.empty()) return fault(i + 1, why);
    if (!seen.insert({line.n, line.threads}).second)
      return fault(i + 1, "a second line for " + std::to_string(line.n) + " iterations and " +
                              std::to_string(line.threads) + " processes");
    read.lines.push_back(line);
  }
  *round = read;
  return true;
}
