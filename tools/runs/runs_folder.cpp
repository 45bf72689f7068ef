#include "runs_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "runs_lists.h"
#include "series_files.h"

namespace {

// The link itself is looked at, not its target, so a dangling link counts as existing. A path that
// cannot be examined counts as absent.
bool exists(const std::string& path) {
  std::error_code code;
  return std::filesystem::exists(std::filesystem::symlink_status(path, code));
}

// Whether a series folder holds a results file of some run, its own or a private one.
bool holds_a_member(const std::string& dir) {
  std::error_code code;
  for (auto entry = std::filesystem::recursive_directory_iterator(dir, code);
       !code && entry != std::filesystem::recursive_directory_iterator(); entry.increment(code))
    for (const RunVariant& variant : run_variants)
      if (series_member_run(entry->path().filename().string(), variant.name) > 0) return true;
  return false;
}

// Strerror needs the errno of the rename, so nothing may be called between the two that could
// change it.
bool rename_or_say(const std::string& from, const std::string& to, std::string* error) {
  if (std::rename(from.c_str(), to.c_str()) == 0) return true;
  *error = "cannot move " + from + " to " + to + ": " + std::strerror(errno);
  return false;
}

}  // namespace

bool runs_folder_start(std::string* error) {
  std::string runs = series_dir_name, prev = series_prev_dir_name;
  // A series that produced nothing (it failed at once, or was stopped before its first run)
  // must not push the one before it out of runs.prev/: it goes, and runs.prev/ stays.
  if (exists(runs) && !holds_a_member(runs)) {
    std::error_code code;
    std::filesystem::remove_all(runs, code);
    if (code) {
      *error = "cannot remove " + runs + ", which holds no run: " + code.message();
      return false;
    }
  }
  if (exists(runs)) {
    std::error_code code;
    std::filesystem::remove_all(prev, code);
    if (code) {
      *error = "cannot remove the older " + prev + ": " + code.message();
      return false;
    }
    if (!rename_or_say(runs, prev, error)) return false;
  }
  if (mkdir(runs.c_str(), 0777) != 0) {
    *error = "cannot make " + runs + ": " + std::strerror(errno);
    return false;
  }
  return runs_lists_copy("", runs, error);
}
