/*
 * Runs the drivers of one state round by round, each round in a folder of its own.
 * runs_rounds_start is called once and links the programs' folders; then, for each round,
 * runs_round_lists makes the folder with its lists before runs_round_drive starts a driver there
 * and moves its results file to the state's keep_dir. Between rounds, round_slots narrows the
 * thread counts to those still worth running. A slot is a place in the state's thread list, and it
 * stays the same however many counts have left.
 */
#include "runs_round.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "child_process.h"
#include "count_list.h"
#include "runs_lists.h"
#include "series_files.h"
#include "whole_file.h"

namespace {

std::string rounds_dir(const RunsState& state) { return state.keep_dir + "/" + series_rounds_dir_name; }

// The state's run folder as a path that holds from anywhere.
std::string state_path(const RunsState& state) {
  // Needed because the drivers start in another folder and a relative link target is resolved from
  // the link's own folder.
  std::error_code code;
  std::filesystem::path path = std::filesystem::absolute(state.run_dir, code).lexically_normal();
  // "<folder>/." normalizes to "<folder>/".
  return path.has_filename() ? path.string() : path.parent_path().string();
}

std::string list_text(const std::vector<int32_t>& counts) {
  std::string text;
  for (int32_t count : counts) text += std::to_string(count) + "\n";
  return text;
}

// A folder that already exists is a failure, so a round number cannot be used twice.
bool make_dir(const std::string& path, std::string* error) {
  if (mkdir(path.c_str(), 0777) == 0) return true;
  *error = "cannot make " + path + ": " + std::strerror(errno);
  return false;
}

}  // namespace

// With threads 2, 4, 2, all running and only the first and last open, slot 1 is kept as well:
// dropping it would put the two 2s side by side. With threads 1, 2, 4 and the same answers, slot 1
// goes and slots 0 and 2 are left.
std::vector<size_t> round_slots(const std::vector<int32_t>& threads, const std::vector<size_t>& running,
                                const std::vector<bool>& open) {
  std::vector<size_t> kept;
  for (size_t i = 0; i < running.size(); ++i) {
    const size_t slot = running[i];
    // A slot past the end of open counts as decided.
    const bool is_open = slot < open.size() && open[slot];
    // A decided count stays while the counts on either side of it are equal: without it the
    // driver would run them as one. Its neighbours are those still running, so that no count
    // that left comes back and every cell's runs are those of its first rounds.
    const bool between_equals = !kept.empty() && i + 1 < running.size() && slot < threads.size() &&
                                running[i + 1] < threads.size() && threads[kept.back()] == threads[running[i + 1]];
    if (is_open || between_equals) kept.push_back(slot);
  }
  return kept;
}

bool runs_rounds_start(const RunsState& state, std::string* error) {
  const std::string dir = rounds_dir(state);
  if (!make_dir(dir, error)) return false;
  // For a run folder /x/run/tv2 this is /x/run, where the programs' folders lie.
  const std::string from = std::filesystem::path(state_path(state)).parent_path().string();
  std::vector<std::string> programs = {sequential_program};
  for (const RunVariant& variant : run_variants) programs.emplace_back(variant.parallel_program);
  for (const std::string& program : programs) {
    // "../seq/dry": the folder seq beside the state's run folder.
    const std::string name = std::filesystem::path(program).parent_path().filename().string();
    const std::string link = dir + "/" + name, target = from + "/" + name;
    // symlink does not look at the target, so a missing program shows only when a driver wants it.
    // It does fail on a name already taken, so the programs must lie in differently named folders.
    if (symlink(target.c_str(), link.c_str()) != 0) {
      *error = "cannot link " + link + " to " + target + ": " + std::strerror(errno);
      return false;
    }
  }
  return true;
}

bool runs_round_lists(const RunsState& state, int round, const std::vector<size_t>& slots, std::string* error) {
  const std::string dir = series_round_dir(state.keep_dir, round);
  std::vector<int32_t> thread_list;
  if (!runs_list_read(state.keep_dir + "/" + thread_list_name, true, &thread_list, error)) return false;
  // Slots index this result, not the lines of the list as read.
  const std::vector<int32_t> threads = count_list_runs(thread_list);
  std::vector<int32_t> counts;
  std::vector<int32_t> places;
  // All slots are checked before the folder is made, so a bad one leaves no half-made round
  // behind.
  for (size_t slot : slots) {
    if (slot >= threads.size()) {
      *error = "slot " + std::to_string(slot) + " is past " + state.keep_dir + "/" + thread_list_name;
      return false;
    }
    counts.push_back(threads[slot]);
    // The slots are written beside the counts so that a shortened list can be matched to the full
    // one: threads 1, 2, 4 with slots 0 and 2 give the counts 1, 4 and the places 0, 2.
    places.push_back(static_cast<int32_t>(slot));
  }
  if (!make_dir(dir, error)) return false;
  // A series without an iteration list has its drivers fail on it, as they would anywhere.
  const std::string iterations = state.keep_dir + "/" + iteration_list_name;
  std::string kept;
  if (access(iterations.c_str(), F_OK) == 0 &&
      !(file_read(iterations, &kept, error) && file_write(dir + "/" + iteration_list_name, kept, error)))
    return false;
  return file_write(dir + "/" + thread_list_name, list_text(counts), error) &&
         file_write(dir + "/" + series_slots_name, list_text(places), error);
}

bool runs_round_drive(const RunsState& state, const RunVariant& variant, int round, int limit_s, RoundDrive* drive,
                      std::string* error) {
  const std::string dir = series_round_dir(state.keep_dir, round);
  drive->console = dir + "/" + series_console_name(variant);
  drive->output = false;
  // Fails unless runs_round_lists has made the round's folder.
  int console = open(drive->console.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (console < 0) {
    *error = "cannot make " + drive->console + ": " + std::strerror(errno);
    return false;
  }
  ChildProcess child;
  child.program = state_path(state) + "/" + variant.driver;
  child.label = std::string("./") + variant.driver;
  child.dir = dir;
  child.stdout_to = console;
  child.limit_s = limit_s;
  child.fork_exec = true;  // it ends with tv2runs, however tv2runs ends
  bool ok = child_process_run(child, error);
  struct stat info;
  // Asked of the open descriptor after the driver has ended, so it tells whether anything was
  // printed, even by a driver that failed.
  drive->output = fstat(console, &info) == 0 && info.st_size > 0;
  close(console);
  const std::string results = dir + "/" + variant.results_file;
  // No results file means a failed run even when the driver itself ended well; the driver's own
  // error, if there is one, comes first in the message.
  if (access(results.c_str(), F_OK) != 0) {
    std::string none = "it left no " + std::string(variant.results_file) + "; nothing is kept for this run";
    *error = ok ? none : *error + "; " + none;
    return false;
  }
  std::string keep_error;
  // Results are kept even when the driver failed, so a false return does not mean that the round
  // has no member.
  if (!file_move(results, series_member_path(state.keep_dir, variant.name, round), &keep_error)) {
    *error = ok ? keep_error : *error + "; " + keep_error;
    return false;
  }
  return ok;
}
