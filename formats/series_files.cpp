#include "series_files.h"

#include "int_text.h"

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

std::string series_trace_path(const std::string& dir, const std::string& state, const std::string& program, int32_t n,
                              int32_t threads, int round) {
  return dir + "/" + state + "." + program + "." + std::to_string(n) + "." + std::to_string(threads) + "." +
         std::to_string(round) + ".txt";
}
