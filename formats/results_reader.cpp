/*
 * Turns the text of a results file into one record per pass. The file is loaded whole and cut into
 * lines, and each line is split into words that are checked first for their number, then one by
 * one. The views passed between these steps point into the loaded text and must not outlive it.
 * The first malformed line ends the read, with the records before it left in the caller's vector.
 */
#include "results_reader.h"

#include <string_view>

#include "int_text.h"
#include "results_format.h"
#include "shown_text.h"
#include "whole_file.h"

namespace {

// White space as a stream sees it in the C locale.
bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::vector<std::string_view> words_of(std::string_view text) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && is_space(text[at])) ++at;
    size_t start = at;
    while (at < text.size() && !is_space(text[at])) ++at;
    // Trailing white space brings the loop here with at equal to start, which is no word.
    if (at > start) words.push_back(text.substr(start, at - start));
  }
  return words;
}

// The fault of one line, or "" when it is a well-formed results line.
std::string line_parse(std::string_view text, size_t runs_per_line, ResultsLine* line) {
  std::vector<std::string_view> tokens = words_of(text);
  // With 3 runs per line, 5 words are expected: n, the sequential rate and 3 parallel rates.
  size_t expected = 2 + runs_per_line;
  if (tokens.size() != expected)
    return "expected " + std::to_string(expected) + " numbers (n, the sequential rate and " +
           std::to_string(runs_per_line) + " parallel rate" + (runs_per_line == 1 ? "" : "s") +
           " for the thread list), found " + std::to_string(tokens.size());
  if (!int_text_parse(tokens[0], &line->n)) return text_quoted(tokens[0]) + " is not an iteration count";
  line->rates.clear();
  line->rates.reserve(runs_per_line);
  for (size_t i = 1; i < tokens.size(); ++i) {
    int64_t rate = 0;
    // A rate of 0 passes, as it stands for a failed run and not for a malformed line.
    if (!int_text_parse(tokens[i], &rate) || rate < 0) return text_quoted(tokens[i]) + " is not a rate";
    if (rate > results_rate_max)
      return text_quoted(tokens[i]) + " is beyond the largest rate the report holds (" +
             std::to_string(results_rate_max) + ")";
    if (i == 1)
      line->seq_rate = rate;
    else
      line->rates.push_back(rate);
  }
  return "";
}

}  // namespace

ResultsStatus results_read(const std::string& path, size_t runs_per_line, std::vector<ResultsLine>* lines,
                           std::string* error) {
  std::string whole;
  switch (file_read_status(path, &whole, error)) {
    case FILE_READ_OK: break;
    case FILE_READ_MISSING: return RESULTS_MISSING;
    case FILE_READ_FAILED: return RESULTS_BAD;
  }
  // Cleared only after a successful load, so a missing or unreadable file leaves the caller's old
  // lines in place.
  lines->clear();
  std::string_view rest(whole);
  for (int number = 1; !rest.empty(); ++number) {
    size_t end = rest.find('\n');
    std::string_view text = rest.substr(0, end);
    // A last line without a newline gives npos: substr has then taken the remainder, and dropping
    // all of it ends the loop.
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (text.find_first_not_of(" \t\r") == std::string_view::npos) continue;
    ResultsLine line;
    line.line_number = number;
    std::string fault = line_parse(text, runs_per_line, &line);
    if (!fault.empty()) {
      *error = path + ":" + std::to_string(number) + ": " + fault;
      return RESULTS_BAD;
    }
    lines->push_back(std::move(line));
  }
  return RESULTS_OK;
}
