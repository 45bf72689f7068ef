/*
 * Runs gnuplot in a temporary folder and moves the results into place only once it has succeeded.
 * chart_make creates and removes the folder, and in_folder does the work between, so each of its
 * early returns still leads to the cleanup.
 */
#include "chart_make.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "gnuplot_run.h"
#include "whole_file.h"

namespace {

std::string plain(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// The chart's four files in the order they are moved, with the plain name of each.
std::vector<std::pair<std::string, std::string>> targets(const ChartFiles& files) {
  return {{files.data, plain(files.data)},
          {files.script, plain(files.script)},
          {files.png, plain(files.png)},
          {files.svg, plain(files.svg)}};
}

bool in_folder(const std::string& gnuplot, const ChartFiles& files, const std::string& folder, const std::string& data,
               const std::string& script, double limit_s, std::string* error) {
  ChartFiles inside = chart_plain_files(files);
  if (!file_write(folder + "/" + inside.data, data, error) || !file_write(folder + "/" + inside.script, script, error))
    return false;
  if (!gnuplot_run(gnuplot, inside.script, error, folder, limit_s)) return false;
  // All four targets are checked before the first move, so a refused one stops the work while the
  // others are still untouched.
  for (const auto& [target, name] : targets(files))
    if (!file_replaceable(target, error)) return false;
  std::vector<std::string> moved;
  for (const auto& [target, name] : targets(files)) {
    if (!file_move(folder + "/" + name, target, error)) {
      // Takes back the files already moved, so a failure halfway leaves no partial chart.
      for (const std::string& done : moved) file_remove_stale(done);
      return false;
    }
    moved.push_back(target);
  }
  return true;
}

}  // namespace

ChartFiles chart_plain_files(const ChartFiles& files) {
  return {plain(files.data), plain(files.script), plain(files.png), plain(files.svg)};
}

bool chart_make(const std::string& gnuplot, const ChartFiles& files, const std::string& data, const std::string& script,
                double limit_s, std::string* error) {
  std::string parent = std::filesystem::path(files.png).parent_path().string();
  // mkdtemp replaces the six X in place, so pattern holds the real folder name afterwards. An
  // empty parent means the current folder.
  std::string pattern = (parent.empty() ? std::string(".") : parent) + "/.tv2-chart-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    *error = "cannot make a folder beside " + files.png + ": " + std::strerror(errno);
    return false;
  }
  bool made = in_folder(gnuplot, files, pattern, data, script, limit_s, error);
  // With an error code remove_all reports a failure there instead of throwing; the code is
  // ignored, so cleanup does not change the result.
  std::error_code code;
  std::filesystem::remove_all(pattern, code);
  return made;
}
