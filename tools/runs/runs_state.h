// The benchmark states a series measures: the shared one in this run folder, and the private
// twin in a run folder of its own. Each state's drivers and programs are started from their
// own folder, as they expect, so tv2runs steps into it for them and comes back.
#pragma once

#include <string>

struct RunsState {
  std::string name;        // state_shared or state_private (run_names.h)
  std::string run_dir;     // its run folder, from ours: "." or private_run_dir
  std::string series_dir;  // our runs/, as seen from run_dir
  std::string keep_dir;    // where its members are kept, as seen from run_dir: runs/ or runs/private/
};

// The shared state: this folder, members kept in runs/.
RunsState runs_state_shared();

// The private state in private_run_dir, its members kept in our runs/private/ (named by an
// absolute path, since they are kept from the private folder). False with *error when
// this folder's own path cannot be had.
bool runs_state_private(RunsState* state, std::string* error);

// Steps into the state's folder, *home keeping the way back; false with *error when it
// cannot. runs_state_leave comes back and closes *home; false with *error when it cannot,
// after which no relative path of ours holds: the caller stops.
bool runs_state_enter(const RunsState& state, int* home, std::string* error);
bool runs_state_leave(int home, std::string* error);

// How runs_state_leave steps back: fchdir. A test puts a call of its own in its place to make
// the way back fail, which no folder of a test does when asked.
extern int (*runs_state_fchdir)(int fd);
