/*
 * Builds the file and folder names of a series and turns names found on disk back into numbers.
 * Members and ceiling files share one parser, numbered_name, while trace names are split at their
 * dots and checked part by part. Each builder and its parser must agree on the pattern, so a
 * change to one needs the same change to the other. The code works on strings alone and does not
 * look at the disk.
 */
#include "series_files.h"

#include <initializer_list>
#include <vector>

#include "int_text.h"
#include "text_split.h"

std::string results_file_name(const std::string& variant) {
  for (const RunVariant& known : run_variants)
    if (variant == known.name) return known.results_file;
  // A variant that the table lacks still gets a name, by the usual pattern.
  return "rv2" + variant + ".txt";
}

std::string series_member_path(const std::string& dir, const std::string& variant, int run) {
  return dir + "/rv2" + variant + "." + std::to_string(run) + ".txt";
}

std::string series_round_dir(const std::string& dir, int round) {
  return dir + "/" + series_rounds_dir_name + "/" + std::to_string(round);
}

std::string series_console_name(const RunVariant& variant) { return std::string(variant.driver) + ".console.txt"; }

namespace {

// The number of a name "<prefix><number>.txt"; 0 when the name is not one.
int numbered_name(const std::string& file_name, const std::string& prefix) {
  const std::string suffix = ".txt";
  // The length test comes first: it refuses "rv2tm2.txt", where prefix and suffix would share the
  // dot, and "ceiling..txt", and so leaves at least one character for digits[0] below.
  if (file_name.size() <= prefix.size() + suffix.size() || file_name.rfind(prefix, 0) != 0 ||
      file_name.compare(file_name.size() - suffix.size(), suffix.size(), suffix) != 0)
    return 0;
  std::string_view digits(file_name.data() + prefix.size(), file_name.size() - prefix.size() - suffix.size());
  // Digits only, no leading zero: "rv2tm2.01.txt" is not run 1.
  int run = 0;
  if (digits[0] == '0' || !int_text_parse(digits, &run) || run < 1) return 0;
  return run;
}

}  // namespace

int series_member_run(const std::string& file_name, const std::string& variant) {
  return numbered_name(file_name, "rv2" + variant + ".");
}

std::string series_ceiling_path(const std::string& dir, int round) {
  return dir + "/ceiling." + std::to_string(round) + ".txt";
}

int series_ceiling_round(const std::string& file_name) { return numbered_name(file_name, "ceiling."); }

std::string series_trace_name(const TraceName& name) {
  std::string occurrence = name.occurrence == 0 ? "" : std::to_string(name.occurrence) + ".";
  return name.state + "." + name.program + "." + std::to_string(name.n) + "." + std::to_string(name.threads) + "." +
         occurrence + std::to_string(name.round) + ".txt";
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
  // Six parts, or seven with the occurrence before the round.
  if ((parts.size() != 6 && parts.size() != 7) || parts.back() != "txt") return false;
  // Filled locally, so that *out stays as it was when the name is refused.
  TraceName name;
  name.state = parts[0];
  name.program = parts[1];
  if (!known(name.state, {state_shared, state_private})) return false;
  if (!known(name.program, {sequential_name, run_variant_tm1.name, run_variant_tm2.name})) return false;
  bool repeated = parts.size() == 7;
  // The round is always next to last: "<state>.tm2.100.4.2.3.txt" gives n 100, threads 4,
  // occurrence 2 and round 3, and without the "2." the round moves to parts[4].
  if (!int_text_parse_plain(parts[2], &name.n) || !int_text_parse_plain(parts[3], &name.threads) ||
      !int_text_parse_plain(parts[parts.size() - 2], &name.round) ||
      (repeated && !int_text_parse_plain(parts[4], &name.occurrence)))
    return false;
  // A written occurrence of 0 is refused because series_trace_name leaves it out.
  if (name.threads < 1 || name.round < 1 || (repeated && name.occurrence < 1)) return false;
  if (name.program == sequential_name && name.threads != 1) return false;
  *out = name;
  return true;
}
