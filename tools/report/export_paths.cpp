/*
 * Refuses an export path that would overwrite another export, or a file or folder that the run
 * folder's series and report depend on. Places are compared, not spellings: landing turns a path
 * into the entry a write would replace, and inside tests whether that entry lies under a folder.
 * exports_check first holds the exports against one another, then gathers the taken files and kept
 * folders and holds the exports against those, stopping at the first clash.
 */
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
  // A bare name has an empty parent, which stands for the current folder: run in /r, out.json and
  // /r/out.json both land at /r/out.json.
  fs::path folder = fs::absolute(given.parent_path().empty() ? fs::path(".") : given.parent_path(), code);
  // The folder may not exist yet, so the resolving must accept missing parts at the end; if it
  // still fails, the folder is only normalised as text. The last name stays unresolved, since a
  // link there is itself the entry replaced.
  fs::path resolved = fs::weakly_canonical(folder, code);
  return ((code ? folder.lexically_normal() : resolved) / given.filename()).string();
}

// The character after the root must be a slash, or /r/runs.prev/a would count as inside /r/runs.
// The folder itself is not inside, so the caller compares for that separately.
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
  // An option that was not given has an empty path and is passed over; two absent options would
  // otherwise land alike and clash.
  for (size_t a = 0; a < std::size(exports); ++a)
    for (size_t b = a + 1; b < std::size(exports); ++b)
      if (!exports[a].path.empty() && !exports[b].path.empty() &&
          landing(exports[a].path) == landing(exports[b].path)) {
        *error = std::string(exports[a].option) + " and " + exports[b].option + " name the same file (" +
                 exports[a].path + ")";
        return false;
      }
  const std::string dir = options.run_dir;
  const std::string private_dir = dir + "/" + private_run_dir;
  struct Taken {
    std::string path;
    const char* by;  // what uses it, for the message
  };
  std::vector<Taken> taken;
  for (const std::string& file : {dir + "/" + run_variant_tm1.results_file, dir + "/" + run_variant_tm2.results_file,
                                  dir + "/" + iteration_list_name, dir + "/" + thread_list_name})
    taken.push_back({file, "which the report reads"});
  for (const std::string& file : {private_dir + "/" + iteration_list_name, private_dir + "/" + thread_list_name})
    taken.push_back({file, "which the private series runs on"});
  taken.push_back({dir + "/" + runs_lock_name, "which a running series holds"});
  // Every program the folder's series starts, in both folders: a page in its place would be
  // run.
  for (const std::string& folder : {dir, private_dir}) {
    for (const RunVariant& variant : run_variants) {
      taken.push_back({folder + "/" + variant.driver, "which the series runs"});
      taken.push_back({folder + "/" + variant.parallel_program, "which the series runs"});
    }
    taken.push_back({folder + "/" + sequential_program, "which the series runs"});
    for (const char* tool : run_tools) taken.push_back({folder + "/" + tool, "which the series runs"});
  }
  const ChartFiles chart = chart_files(dir), heat = transfers_chart_files(dir);
  for (const std::string* output :
       {&chart.data, &chart.script, &chart.png, &chart.svg, &heat.data, &heat.script, &heat.png, &heat.svg})
    taken.push_back({*output, "which the chart takes"});
  struct Kept {
    std::string dir;
    const char* what;
    const char* by;
  };
  // These are barred as whole folders, so a new name in them is refused just like an existing one.
  const Kept kept[] = {{dir + "/" + series_dir_name, "the series folder", "which the report reads"},
                       {dir + "/" + series_prev_dir_name, "the earlier series' folder", "which the next series keeps"}};
  for (const Export& e : exports) {
    if (e.path.empty()) continue;
    std::string what = std::string(e.option) + " " + e.path;
    for (const Kept& k : kept)
      if (landing(e.path) == landing(k.dir) || inside(e.path, k.dir)) {
        *error = what + " is inside " + k.what + " " + k.dir + ", " + k.by;
        return false;
      }
    for (const Taken& t : taken)
      if (landing(e.path) == landing(t.path)) {
        *error = what + " is " + t.path + ", " + t.by;
        return false;
      }
  }
  return true;
}
