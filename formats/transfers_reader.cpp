/*
 * Reads a transfers file into a matrix, strictly: the text must have the form the format lays
 * down, down to single spaces and one decimal. transfers_read walks the lines and hands each to a
 * helper that returns the reason for refusing it, or "" when it is good, and adds the path and
 * line number itself. The helpers fill one shared matrix and must run in file order, because the
 * rows are checked against the CPUs read before them.
 */
#include <string_view>

#include "int_text.h"
#include "shown_text.h"
#include "text_split.h"
#include "transfers_file.h"
#include "whole_file.h"

namespace {

// The words of a line between single spaces, or none when two spaces or an end space leave
// an empty one.
std::vector<std::string> words_between_spaces(const std::string& text) {
  std::vector<std::string> words = text_split(text, ' ');
  for (const std::string& word : words)
    if (word.empty()) return {};
  return words;
}

// A time as the writer gives it: whole nanoseconds, a point and one decimal, above 0.
bool ns_parse(const std::string& text, double* ns) {
  // The point must be the last character but one, which also makes text[point + 1] safe to read.
  // "45.2" has its point at 2 and size 4, and gives 45 + 2 / 10.0; "45." and "45.25" are refused.
  size_t point = text.find('.');
  if (point == std::string::npos || point + 2 != text.size() || text[point + 1] < '0' || text[point + 1] > '9')
    return false;
  long long whole = 0;
  if (!int_text_parse_plain(std::string_view(text).substr(0, point), &whole)) return false;
  *ns = static_cast<double>(whole) + (text[point + 1] - '0') / 10.0;
  // "0.0" is refused: in the matrix 0 stands only on the diagonal.
  return *ns > 0 && *ns <= transfers_ns_max;
}

std::string round_trips_fault(const std::string& text, TransferMatrix* matrix) {
  std::vector<std::string> words = words_between_spaces(text);
  // Badly spaced text comes back as no words, so the size is tested before any word is read.
  if (words.size() != 2 || words[0] != "round-trips") return "expected 'round-trips <count>'";
  if (!int_text_parse_plain(words[1], &matrix->round_trips) || matrix->round_trips < 1)
    return text_quoted(words[1]) + " is not a count of round trips";
  return "";
}

std::string cpus_fault(const std::string& text, TransferMatrix* matrix) {
  std::vector<std::string> words = words_between_spaces(text);
  if (words.empty() || words[0] != "cpus") return "expected 'cpus' and the CPUs measured";
  if (words.size() < 3) return "fewer than two CPUs: no pair to measure";
  for (size_t i = 1; i < words.size(); ++i) {
    int cpu = 0;
    if (!int_text_parse_plain(words[i], &cpu)) return text_quoted(words[i]) + " is not a CPU number";
    // Equal numbers are refused too, so no CPU appears twice and each index into cpus means one
    // CPU.
    if (!matrix->cpus.empty() && cpu <= matrix->cpus.back())
      return "CPU " + words[i] + " comes after CPU " + std::to_string(matrix->cpus.back()) + ": not ascending";
    matrix->cpus.push_back(cpu);
  }
  return "";
}

std::string row_fault(const std::string& text, size_t from, TransferMatrix* matrix) {
  std::vector<std::string> words = words_between_spaces(text);
  const size_t count = matrix->cpus.size();
  if (words.size() != count + 1)
    return "expected the row's CPU and " + std::to_string(count) + " figures between single spaces";
  // Compared as text, so another spelling of the same number, such as "01" for 1, does not pass.
  if (words[0] != std::to_string(matrix->cpus[from]))
    return "the row of CPU " + std::to_string(matrix->cpus[from]) + " is expected here, not " + text_quoted(words[0]);
  // Starts at 0, which the diagonal keeps. For the CPUs 0 1 2, the row "1 46.0 - 44.1" becomes
  // 46.0, 0, 44.1; the figure for index to is word to + 1, after the row's own CPU.
  std::vector<double> row(count, 0.0);
  for (size_t to = 0; to < count; ++to) {
    const std::string& word = words[to + 1];
    if (to == from) {
      if (word != "-") return "from CPU " + words[0] + " to itself is '-', not " + text_quoted(word);
    } else if (!ns_parse(word, &row[to])) {
      return text_quoted(word) + " from CPU " + words[0] + " to CPU " + std::to_string(matrix->cpus[to]) +
             " is not a time in nanoseconds above 0 and up to 1 s, with one decimal";
    }
  }
  // Appended, not placed by index: ns[from] is right only because the rows are read in order from
  // 0.
  matrix->ns.push_back(row);
  return "";
}

}  // namespace

bool transfers_read(const std::string& path, TransferMatrix* matrix, std::string* error) {
  std::string whole;
  if (!file_read(path, &whole, error)) return false;
  auto fault = [&](size_t number, const std::string& why) {
    *error = path + ":" + std::to_string(number) + ": " + why;
    return false;
  };
  if (!whole.empty() && whole.back() != '\n') return fault(1, "its last line has no line end: cut short");
  std::vector<std::string> lines = text_split(whole, '\n');
  // The final line end leaves an empty last part.
  if (!lines.empty()) lines.pop_back();
  if (lines.empty() || lines[0] != transfers_heading)
    return fault(1, std::string("not a transfers file (its first line is not '") + transfers_heading + "')");
  if (lines.size() < 2) return fault(2, "no 'round-trips' or 'unmeasured' line");
  // Filled in place of *matrix, which is assigned only once the whole file has passed, so a
  // failure leaves the caller's matrix as it was.
  TransferMatrix read;
  const std::string unmeasured = "unmeasured ";
  // rfind from position 0 can match only at the start of the line.
  if (lines[1].rfind(unmeasured, 0) == 0) {
    read.unmeasured = lines[1].substr(unmeasured.size());
    if (read.unmeasured.empty()) return fault(2, "'unmeasured' gives no reason");
    if (lines.size() > 2) return fault(3, "a line after 'unmeasured', which ends the file");
    *matrix = read;
    return true;
  }
  std::string why = round_trips_fault(lines[1], &read);
  if (!why.empty()) return fault(2, why);
  if (lines.size() < 3) return fault(3, "no 'cpus' line");
  why = cpus_fault(lines[2], &read);
  if (!why.empty()) return fault(3, why);
  for (size_t from = 0; from < read.cpus.size(); ++from) {
    if (lines.size() <= 3 + from)
      return fault(4 + from, "no row for CPU " + std::to_string(read.cpus[from]) + ": the file ends");
    why = row_fault(lines[3 + from], from, &read);
    if (!why.empty()) return fault(4 + from, why);
  }
  if (lines.size() > 3 + read.cpus.size()) return fault(4 + read.cpus.size(), "a line after the last row");
  *matrix = read;
  return true;
}
