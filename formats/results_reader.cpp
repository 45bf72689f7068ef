#include "results_reader.h"

#include "int_text.h"

#include <fstream>
#include <sstream>

namespace {

// The fault of one line, or "" when it is a well-formed results line.
std::string line_parse(const std::string& text, size_t runs_per_line, ResultsLine* line) {
  std::istringstream words(text);
  std::vector<std::string> tokens;
  for (std::string token; words >> token;) tokens.push_back(token);

  size_t expected = 2 + runs_per_line;
  if (tokens.size() != expected) {
    std::ostringstream why;
    why << "expected " << expected << " numbers (n, the sequential rate and " << runs_per_line
        << " parallel rate" << (runs_per_line == 1 ? "" : "s") << " for the thread list), found "
        << tokens.size();
    return why.str();
  }
  if (!int_text_parse(tokens[0], &line->n)) return "'" + tokens[0] + "' is not an iteration count";
  line->rates.clear();
  for (size_t i = 1; i < tokens.size(); ++i) {
    int64_t rate = 0;
    if (!int_text_parse(tokens[i], &rate) || rate < 0) return "'" + tokens[i] + "' is not a rate";
    if (i == 1)
      line->seq_rate = rate;
    else
      line->rates.push_back(rate);
  }
  return "";
}

}  // namespace

ResultsStatus results_read(const std::string& path, size_t runs_per_line,
                                std::vector<ResultsLine>* lines, std::string* error) {
  std::ifstream in(path);
  if (!in) return RESULTS_MISSING;
  lines->clear();
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
    ResultsLine line;
    line.line_number = number;
    std::string fault = line_parse(text, runs_per_line, &line);
    if (!fault.empty()) {
      *error = path + ":" + std::to_string(number) + ": " + fault;
      return RESULTS_BAD;
    }
    lines->push_back(line);
  }
  if (in.bad()) {
    *error = path + ": read error";
    return RESULTS_BAD;
  }
  return RESULTS_OK;
}
