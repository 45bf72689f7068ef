/*
 * Checks that another build's folder can run the same lists as this one, and lays out where its
 * runs are kept. runs_against_check fills the AgainstStates from paths, programs and lists and
 * makes no folder itself; runs_against_start then makes the folders and starts the rounds from
 * those states. runs_against_drop_private takes the private half out again. Relative paths count
 * from the working directory, so it must not change between check and start.
 */
#include "runs_against.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "run_names.h"
#include "runs_drivers.h"
#include "runs_lists.h"
#include "runs_round.h"

namespace {

// The path without ".", ".." or links, "" when it cannot be had.
std::string resolved(const std::string& path) {
  std::error_code code;
  // canonical fails on a path that does not exist; the error_code form turns that into "" instead
  // of an exception.
  std::filesystem::path real = std::filesystem::canonical(path, code);
  return code ? "" : real.string();
}

// What is wrong with one drivers' folder of DIR and its programs beside it, or "".
std::string folder_fault(const std::string& drivers) {
  std::string why = drivers_why_not(drivers);
  if (!why.empty()) return why;
  if (!program_there(drivers + "/" + sequential_program)) return drivers + " has no program " + sequential_program;
  for (const RunVariant& variant : run_variants)
    if (!program_there(drivers + "/" + variant.parallel_program))
      return drivers + " has no program " + variant.parallel_program;
  return "";
}

// Whether the lists of theirs hold the counts of ours, as the drivers read them; *fault names the
// first that does not.
bool lists_match(const std::string& theirs, const std::string& ours, const std::string& ours_named,
                 std::string* fault) {
  for (const char* list : {iteration_list_name, thread_list_name}) {
    std::vector<int32_t> a, b;
    std::string error;
    if (!runs_list_read(theirs + "/" + list, true, &a, &error) ||
        !runs_list_read(ours + "/" + list, true, &b, &error)) {
      *fault = error;
      return false;
    }
    // The vectors compare by order and repeats too, so 1 2 4 and 1 4 2 do not match.
    if (a != b) {
      std::error_code code;
      // Only picks the wording, as the counts are already known to differ.
      const bool there = std::filesystem::exists(theirs + "/" + list, code);
      *fault = theirs + "/" + list + (there ? " holds other counts than " : " is missing, unlike ") + ours_named +
               list + "; both builds must run the same lists";
      return false;
    }
  }
  return true;
}

// Kept from DIR's folder, where its drivers start: our runs/ by its whole path.
RunsState state_of(const char* name, const std::string& run_dir, const std::string& keep_dir) {
  const std::string here = resolved(".");
  return RunsState{name, run_dir, here + "/" + series_dir_name, here + "/" + keep_dir};
}

bool lists_copy(const std::string& from, const std::string& to, std::string* error) {
  // mkdir fails on a folder that already exists and makes one level only, so each start needs a
  // fresh folder whose parent is there.
  if (mkdir(to.c_str(), 0777) != 0) {
    *error = "cannot make " + to + ": " + std::strerror(errno);
    return false;
  }
  return runs_lists_copy(from, to, error);
}

}  // namespace

AgainstFit runs_against_check(const std::string& dir, bool private_here, AgainstStates* states, std::string* note,
                              std::string* error) {
  const std::string head = "--against " + dir + ": ";
  struct stat info;
  if (stat(dir.c_str(), &info) != 0) {
    *error = head + "no such folder";
    return AGAINST_NOT_THERE;
  }
  if (!S_ISDIR(info.st_mode)) {
    *error = head + "not a folder";
    return AGAINST_NOT_THERE;
  }
  const std::string real = resolved(dir);
  // Both sides are resolved, so a link to the parent folder or another spelling of it is caught
  // too. An empty path is refused here before it could make the drivers' path below start at the
  // root.
  if (real.empty() || real == resolved("..")) {
    *error = head + "is this run folder; give the folder kept from the build before";
    return AGAINST_NOT_THERE;
  }
  const std::string drivers = real + "/" + against_drivers_dir;
  std::string fault = folder_fault(drivers);
  if (fault.empty()) lists_match(drivers, ".", "this folder's ", &fault);
  if (!fault.empty()) {
    *error = head + fault;
    return AGAINST_UNFIT;
  }
  // Tidied as text alone, which also works when the twin does not exist; resolved would give ""
  // then.
  const std::string twin = std::filesystem::path(real + "/" + against_private_dir).lexically_normal().string();
  const std::string twin_why = drivers_why_not(twin);
  *states = AgainstStates();
  states->shared = state_of(state_shared, drivers, std::string(series_dir_name) + "/" + series_against_dir_name);
  note->clear();
  // The twin is checked only when both sides have a private state. With one on a single side the
  // shared state still fits and the note says why it is alone; with none on either side the note
  // stays empty.
  if (private_here && twin_why.empty()) {
    fault = folder_fault(twin);
    if (fault.empty()) lists_match(twin, private_run_dir, std::string(private_run_dir) + "/", &fault);
    if (!fault.empty()) {
      *error = head + "its private state: " + fault;
      return AGAINST_UNFIT;
    }
    states->with_private = true;
    states->priv =
        state_of(state_private, twin,
                 std::string(series_dir_name) + "/" + series_against_dir_name + "/" + series_private_dir_name);
  } else if (private_here) {
    *note = "against " + dir + ": the shared state only, " + twin_why + "; the private series runs against nothing";
  } else if (twin_why.empty()) {
    *note = "against " + dir + ": the shared state only, this folder has no private series to run its twin against";
  }
  return AGAINST_FIT;
}

bool runs_against_start(const AgainstStates& states, std::string* error) {
  // The shared folder comes first because the private one lies inside it. The first failure ends
  // the start, and folders already made stay.
  if (!lists_copy(series_dir_name, states.shared.keep_dir, error) || !runs_rounds_start(states.shared, error))
    return false;
  return !states.with_private ||
         (lists_copy(std::string(series_dir_name) + "/" + series_private_dir_name, states.priv.keep_dir, error) &&
          runs_rounds_start(states.priv, error));
}

void runs_against_drop_private(AgainstStates* states) {
  if (!states->with_private) return;
  std::error_code ignored;
  std::filesystem::remove_all(states->priv.keep_dir, ignored);
  // Cleared even when the removal failed, so the private state is out either way and a second call
  // does nothing.
  states->with_private = false;
}
