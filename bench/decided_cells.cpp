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

std::string bound_text(const nlohmann::json& bound) {
  if (!bound.is_number()) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", bound.get<double>());
  return text;
}

}  // namespace

int main(int argc, char** argv) {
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
  if (report.is_discarded() || !report.contains("cells") || !report["cells"].is_array()) {
    std::fprintf(stderr, "%s: %s is not a tv2report export (no cells)\n", tool, argv[1]);
    return 1;
  }
  int compared = 0;
  int decided = 0;
  for (const nlohmann::json& cell : report["cells"]) {
    if (!cell.contains("against_tm1")) continue;
    const nlohmann::json& against = cell["against_tm1"];
    const std::string answer = against.value("answer", "");
    const bool is_decided = answer == "faster" || answer == "slower" || answer == "same";
    ++compared;
    if (is_decided) ++decided;
    std::printf("%s %s x %s: %s, %s to %s\n", cell.value("state", "shared").c_str(), cell["iterations"].dump().c_str(),
                cell["threads"].dump().c_str(), answer.c_str(),
                bound_text(against.value("low", nlohmann::json())).c_str(),
                bound_text(against.value("high", nlohmann::json())).c_str());
  }
  std::printf("decided %d of %d\n", decided, compared);
  return 0;
}
