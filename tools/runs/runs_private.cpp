/*
 * Decides whether the private series runs, prepares its folder and removes that folder when it
 * stayed empty. runs_private_find comes first and fills the state the other two use;
 * runs_private_start needs a fresh runs/, and the drop belongs after the drivers have ended.
 */
#include "runs_private.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "run_names.h"
#include "runs_drivers.h"
#include "runs_lists.h"
#include "series_files.h"

namespace {

// The counts a list holds as the driver reads them; one that cannot be read holds none here.
std::vector<int32_t> counts_of(const std::string& path) {
  std::vector<int32_t> counts;
  std::string ignored;
  // The error can be dropped because the counts only feed the note on differing lists, and the
  // copy made before it reports a list it cannot read.
  runs_list_read(path, true, &counts, &ignored);
  return counts;
}

}  // namespace

bool runs_private_find(bool* present, RunsState* state, std::FILE* out, std::string* error) {
  *present = false;
  // A folder that cannot run the drivers is no error: the caller gets true with *present false.
  std::string why = drivers_why_not(private_run_dir);
  if (!why.empty()) {
    std::fprintf(out, "private series: not run, %s\n", why.c_str());
    return true;
  }
  if (!runs_state_private(state, error)) return false;
  std::fprintf(out, "private series: %s, in the same rounds as this folder's drivers\n", private_run_dir);
  *present = true;
  return true;
}

bool runs_private_start(const RunsState& state, std::FILE* out, std::string* error) {
  std::string keep = std::string(series_dir_name) + "/" + series_private_dir_name;
  // mkdir also fails on a folder that already exists, so members of another series are never mixed
  // in.
  if (mkdir(keep.c_str(), 0777) != 0) {
    *error = "cannot make " + keep + ": " + std::strerror(errno);
    return false;
  }
  if (!runs_lists_copy(state.run_dir, keep, error)) {
    // A runs/private/ with lists and no member would fail every report of the series.
    std::error_code ignored;
    std::filesystem::remove_all(keep, ignored);
    return false;
  }
  // Counts are compared, not text. One differing list gives "differs", two joined by " and " give
  // "differ".
  std::string differ;
  for (const char* list : {iteration_list_name, thread_list_name})
    if (counts_of(state.run_dir + "/" + list) != counts_of(list))
      differ += std::string(differ.empty() ? "" : " and ") + list;
  if (!differ.empty())
    std::fprintf(out, "private series: its %s differ%s from this folder's; each series runs with its own\n",
                 differ.c_str(), differ.find(" and ") == std::string::npos ? "s" : "");
  return true;
}

bool runs_private_drop_if_empty(const RunsState& state, std::FILE* out) {
  std::error_code code;
  // Looks only at the top level, where runs_round_drive moves the results files; what lies in the
  // round folders does not count as a member.
  for (const auto& entry : std::filesystem::directory_iterator(state.keep_dir, code))
    for (const RunVariant& variant : run_variants)
      if (series_member_run(entry.path().filename().string(), variant.name) > 0) return false;
  if (code) return false;  // nothing to drop, or it cannot be read: left as it is
  // A removal that fails is told on out, but the result is still true, as there is no member
  // either way.
  std::filesystem::remove_all(state.keep_dir, code);
  std::string done = code ? "cannot be removed: " + code.message() : "is removed";
  std::fprintf(out, "private series: no run left a results file; %s/%s/ %s\n", series_dir_name, series_private_dir_name,
               done.c_str());
  return true;
}
