/*
 * Turns a look plan into its two-line text and back, holding both directions to the same limits.
 * Writing checks the whole plan first. Reading checks each line as it arrives through a callback
 * whose returned text is the fault, empty for none, and then requires that both keys were seen.
 */
#include "look_plan_file.h"

#include "int_text.h"
#include "line_file.h"
#include "shown_text.h"
#include "whole_file.h"

#include <sstream>

namespace {

std::string looks_line_fault(std::istringstream& words, std::vector<int>* looks) {
  std::string word;
  while (words >> word) {
    int look = 0;
    if (!int_text_parse(word, &look) || look < 1 || look > look_limit)
      return text_quoted(word) + " is not a run count from 1 to " + std::to_string(look_limit);
    // Equal counts are refused too: in "6 8 8" the second 8 fails because 8 <= 8.
    if (!looks->empty() && look <= looks->back())
      return text_quoted(word) + " does not come after " + std::to_string(looks->back()) + ": looks must rise";
    looks->push_back(look);
  }
  return looks->empty() ? "'looks' without a run count" : "";
}

std::string margin_line_fault(std::istringstream& words, int* margin) {
  std::string value, extra;
  words >> value;
  // Asking for a second word after the value catches "margin 5 6", which would otherwise read as
  // 5.
  if (value.empty() || (words >> extra)) return "'margin' takes one percentage";
  if (!int_text_parse(value, margin) || *margin < 0 || *margin > margin_limit)
    return text_quoted(value) + " is not a margin from 0 to " + std::to_string(margin_limit) + " percent";
  return "";
}

}  // namespace

std::string looks_fault(const LookPlan& plan) {
  if (plan.looks.empty()) return "a plan needs at least one look";
  for (size_t i = 0; i < plan.looks.size(); ++i) {
    if (plan.looks[i] < 1 || plan.looks[i] > look_limit)
      return "look " + std::to_string(plan.looks[i]) + " is not a run count from 1 to " + std::to_string(look_limit);
    if (i > 0 && plan.looks[i] <= plan.looks[i - 1]) return "looks must rise";
  }
  if (plan.margin_percent < 0 || plan.margin_percent > margin_limit)
    return "margin " + std::to_string(plan.margin_percent) + " is not from 0 to " + std::to_string(margin_limit);
  return "";
}

bool looks_write(const std::string& path, const LookPlan& plan, std::string* error) {
  // Checked before any text is built, so a plan that looks_read would refuse never reaches the
  // file. Looks 6 and 8 with margin 5 become "looks 6 8" and "margin 5".
  std::string fault = looks_fault(plan);
  if (!fault.empty()) {
    *error = "cannot write " + path + ": " + fault;
    return false;
  }
  std::string text = "looks";
  for (int look : plan.looks) text.append(" ").append(std::to_string(look));
  text.append("\nmargin ").append(std::to_string(plan.margin_percent)).append("\n");
  return file_write(path, text, error);
}

bool looks_read(const std::string& path, LookPlan* plan, std::string* error) {
  // Lines fill this local plan, copied out only at the end, so *plan keeps its old value on every
  // failure.
  LookPlan read;
  bool seen_looks = false, seen_margin = false;
  auto fault_of = [&](const std::string& text) -> std::string {
    std::istringstream words(text);
    std::string key;
    words >> key;
    if (key == "looks") {
      if (seen_looks) return "'looks' given twice";
      seen_looks = true;
      return looks_line_fault(words, &read.looks);
    }
    if (key == "margin") {
      if (seen_margin) return "'margin' given twice";
      seen_margin = true;
      return margin_line_fault(words, &read.margin_percent);
    }
    return "unknown name " + text_quoted(key);
  };
  if (!line_file_read(path, fault_of, error)) return false;
  // Runs after the whole file is read, so the two lines may come in either order; when both are
  // missing, looks is the one named.
  for (auto [seen, key] : {std::pair{seen_looks, "looks"}, std::pair{seen_margin, "margin"}}) {
    if (!seen) {
      *error = path + ": no '" + std::string(key) + "' line";
      return false;
    }
  }
  *plan = read;
  return true;
}
