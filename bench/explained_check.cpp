// bench_explained_check REPORT CSV: explained.sh's last step. Prints the report's "Where
// the time goes" table(s) from REPORT (tv2report's output), then, from the traced rows of
// the shared state in CSV (its --csv export, columns found by the names in its header),
// each runtime's figures against what they should be: at T = 1 cores busy 0.95 to 1.0 and
// work per iteration 0.95 to 1.05, at T = 2 cores busy 1.9 to 2.0, at 200 threads cores
// busy at most the machine's cores.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "timed_rounds.h"

namespace {

const char* const tool = "bench_explained_check";

std::vector<std::string> fields_of(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
  return fields;
}

const char* verdict(bool ok) { return ok ? "met" : "MISSED"; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: bench_explained_check REPORT CSV\n", stderr);
    return 2;
  }
  std::ifstream report(argv[1]);
  if (!report) {
    std::fprintf(stderr, "%s: cannot read %s\n", tool, argv[1]);
    return 1;
  }
  // The table's lines: from the heading on, every line that starts with '|', up to the first
  // blank line after them.
  bool on = false, seen = false;
  for (std::string line; std::getline(report, line);) {
    if (line.rfind("### Where the time goes", 0) == 0) on = true;
    if (on && line.rfind('|', 0) == 0) {
      std::printf("%s\n", line.c_str());
      seen = true;
    }
    if (seen && line.empty()) break;
  }
  std::ifstream csv(argv[2]);
  std::string header;
  if (!csv || !std::getline(csv, header)) {
    std::fprintf(stderr, "%s: cannot read %s\n", tool, argv[2]);
    return 1;
  }
  std::map<std::string, size_t> column;
  const std::vector<std::string> names = fields_of(header);
  for (size_t k = 0; k < names.size(); ++k) column[names[k]] = k;
  for (const char* needed : {"run", "state", "variant", "threads", "busy_cores", "work_per_iteration"}) {
    if (column.count(needed) == 0) {
      std::fprintf(stderr, "%s: %s has no column %s\n", tool, argv[2], needed);
      return 1;
    }
  }
  const long cores = sysconf(_SC_NPROCESSORS_ONLN);
  std::printf("\nShared state against the targets (%ld cores):\n", cores);
  bool any = false;
  for (std::string line; std::getline(csv, line);) {
    const std::vector<std::string> f = fields_of(line);
    auto at = [&](const char* name) { return column[name] < f.size() ? f[column[name]] : std::string(); };
    if (at("run") != "traced" || at("state") != "shared") continue;
    any = true;
    const std::string name = at("variant"), threads = at("threads");
    const double busy = std::strtod(at("busy_cores").c_str(), nullptr);
    const double work = std::strtod(at("work_per_iteration").c_str(), nullptr);
    if (threads == "1")
      std::printf("%s T = 1:   cores busy %.3f (0.95-1.0) %s, work per iteration %.3f (0.95-1.05) %s\n", name.c_str(),
                  busy, verdict(busy >= 0.95 && busy <= 1.0), work, verdict(work >= 0.95 && work <= 1.05));
    else if (threads == "2")
      std::printf("%s T = 2:   cores busy %.3f (1.9-2.0) %s\n", name.c_str(), busy,
                  verdict(busy >= 1.9 && busy <= 2.0));
    else if (threads == "200")
      std::printf("%s T = 200: cores busy %.2f (at most %ld) %s\n", name.c_str(), busy, cores,
                  verdict(busy <= static_cast<double>(cores)));
  }
  if (!any) {
    std::fprintf(stderr, "%s: the export holds no traced run of the shared state\n", tool);
    return 1;
  }
  return output_flushed(tool) ? 0 : 1;
}
