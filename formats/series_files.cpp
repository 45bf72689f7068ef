#include "series_files.h"

#include <initializer_list>
#include <vector>

#include "int_text.h"
#include "text_split.h"

std::string results_file_name(const std::string& variant) {
  for (const RunVariant& known : run_variants)
    if (variant == known.name) return known.results_file;
  return "rv2" + variant + ".txt";
}

std::string series_member_path(const std::string& dir, const std::string& variant, int run) {
  return dir + "/rv2" + variant + "." + std::to_string(run) + ".txt";
}

int series_member_run(const std::string& file_name, const std::string& variant) {
  std::string prefix = "rv2" + variant + ".", suffix = ".txt";
  if (file_name.size() <= prefix.size() + suffix.size() || file_name.rfind(prefix, 0) != 0 ||
      file_name.compare(file_name.size() - suffix.size(), suffix.size(), suffix) != 0)
    return 0;
  std::string_view digits(file_name.data() + prefix.size(), file_name.size() - prefix.size() - suffix.size());
  // Digits only, no leading zero: "rv2tm2.01.txt" is not run 1.
  int run = 0;
  if (digits[0] == '0' || !int_text_parse(digits, &run) || run < 1) return 0;
  return run;
}

std::string series_trace_name(const TraceName& name) {
  return name.state + "." + name.program + "." + std::to_string(name.n) + "." + std::to_string(name.threads) + "." +
         std::to_string(name.round) + ".txt";
}

std::string series_trace_path(const std::string& dir, const TraceName& name) {
  return dir + "/" + series_trace_name(name);
}

namespace {

bool known(const std::string& word, std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (word == name) return true;
  return false;
}

}  // namespace

bool series_trace_name_parse(const std::string& file_name, TraceName* out) {
  std::vector<std::string> parts = text_split(file_name, '.');
  if (parts.size() != 6 || parts[5] != "txt") return false;
  out->state = parts[0];
  out->program = parts[1];
  if (!known(out->state, {state_shared, state_private})) return false;
  if (!known(out->program, {sequential_name, run_variant_tm1.name, run_variant_tm2.name})) return false;
  for (size_t i : {2, 3, 4})
    if (parts[i].empty() || parts[i][0] == '-' || parts[i][0] == '+') return false;
  if (!int_text_parse(parts[2], &out->n) || !int_text_parse(parts[3], &out->threads) ||
      !int_text_parse(parts[4], &out->round))
    return false;
  if (out->threads < 1 || out->round < 1) return false;
  return out->program != sequential_name || out->threads == 1;
}
