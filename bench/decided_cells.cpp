// bench_decided_cells REPORT_JSON: which tm2/tm1 cells a report decided, read from the
// export tv2report --json wrote. Prints one line per cell compared with tm1 (state,
// iterations, threads, answer, interval), then "decided D of N": a cell is decided when its
// answer is faster, slower or the same; open and nothing are not.
#include <cstdio>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

const char* const tool = "bench_decided_cells";

// A field as printed: a whole number whole, a fraction at four digits, a string as it is, "-" for null or missing.
std::string field_text(const nlohmann::json& item, const char* key) {
  if (!item.is_object() || !item.contains(key)) return "-";
  const nlohmann::json& field = item[key];
  if (field.is_string()) return *field.get_ptr<const std::string*>();
  if (const auto* whole = field.get_ptr<const nlohmann::json::number_integer_t*>()) return std::to_string(*whole);
  if (const auto* whole = field.get_ptr<const nlohmann::json::number_unsigned_t*>()) return std::to_string(*whole);
  const auto* fraction = field.get_ptr<const nlohmann::json::number_float_t*>();
  if (fraction == nullptr) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", *fraction);
  return text;
}

}  // namespace

// The parser runs without exceptions and every field's type is checked before it is read, so
// nothing thrown can reach here.
int main(int argc, char** argv) {  // NOLINT(bugprone-exception-escape)
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s REPORT_JSON\n", tool);
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, "%s: cannot read %s\n", tool, argv[1]);
    return 1;
  }
  const nlohmann::json report = nlohmann::json::parse(in, nullptr, false);
  if (report.is_discarded() || !report.is_object() || !report.contains("cells") || !report["cells"].is_array()) {
    std::fprintf(stderr, "%s: %s is not a tv2report export (no cells)\n", tool, argv[1]);
    return 1;
  }
  int compared = 0;
  int decided = 0;
  for (const nlohmann::json& cell : report["cells"]) {
    if (!cell.is_object() || !cell.contains("against_tm1")) continue;
    const nlohmann::json& against = cell["against_tm1"];
    const std::string answer = field_text(against, "answer");
    ++compared;
    if (answer == "faster" || answer == "slower" || answer == "same") ++decided;
    std::printf("%s %s x %s: %s, %s to %s\n", field_text(cell, "state").c_str(), field_text(cell, "iterations").c_str(),
                field_text(cell, "threads").c_str(), answer.c_str(), field_text(against, "low").c_str(),
                field_text(against, "high").c_str());
  }
  std::printf("decided %d of %d\n", decided, compared);
  return 0;
}
