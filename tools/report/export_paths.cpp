#include "export_paths.h"

#include <filesystem>
#include <iterator>
#include <vector>

#include "chart_script.h"
#include "series_files.h"
#include "transfers_chart.h"

namespace fs = std::filesystem;

namespace {

// Where a write to path lands: its folder as the system resolves it (links and all), then
// its name. A write replaces that entry, so two paths clash when these are equal.
std::string landing(const std::string& path) {
  fs::path given(path);
  std::error_code code;
  fs::path folder = fs::absolute(given.parent_path().empty() ? fs::path(".") : given.parent_path(), code);
  fs::path resolved = fs::weakly_canonical(folder, code);
  return ((code ? folder.lexically_normal() : resolved) / given.filename()).string();
}

bool inside(const std::string& path, const std::string& folder) {
  std::string place = landing(path), root = landing(folder);
  return place.size() > root.size() && place.compare(0, root.size(), root) == 0 && place[root.size()] == '/';
}

}  // namespace

bool exports_check(const ReportOptions& options, std::string* error) {
  struct Export {
    const char* option;
    const std::string& path;
  };
  const Export exports[] = {{"--json", options.json}, {"--csv", options.csv}, {"--html", options.html}};
  for (size_t a = 0; a < std::size(exports); ++a)
    for (size_t b = a + 1; b < std::size(exports); ++b)
      if (!exports[a].path.empty() && !exports[b].path.empty() &&
          landing(exports[a].path) == landing(exports[b].path)) {
        *error = std::string(exports[a].option) + " and " + exports[b].option + " name the same file (" +
                 exports[a].path + ")";
        return false;
      }
  const std::string dir = options.run_dir;
  const std::string series_dir = dir + "/" + series_dir_name;
  const ChartFiles chart = chart_files(dir), heat = transfers_chart_files(dir);
  const std::vector<std::string> read = {dir + "/" + run_variant_tm1.results_file,
                                         dir + "/" + run_variant_tm2.results_file, dir + "/" + iteration_list_name,
                                         dir + "/" + thread_list_name};
  for (const Export& e : exports) {
    if (e.path.empty()) continue;
    std::string what = std::string(e.option) + " " + e.path;
    if (landing(e.path) == landing(series_dir) || inside(e.path, series_dir)) {
      *error = what + " is inside the series folder " + series_dir + ", which the report reads";
      return false;
    }
    for (const std::string& input : read)
      if (landing(e.path) == landing(input)) {
        *error = what + " is " + input + ", which the report reads";
        return false;
      }
    for (const std::string* output :
         {&chart.data, &chart.script, &chart.png, &chart.svg, &heat.data, &heat.script, &heat.png, &heat.svg})
      if (landing(e.path) == landing(*output)) {
        *error = what + " is " + *output + ", which the chart takes";
        return false;
      }
  }
  return true;
}
