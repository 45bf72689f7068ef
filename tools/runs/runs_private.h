// The private series: the drivers of the private-state run folder, run in the same rounds as
// ours (shared tm2, private tm2, shared tm1, private tm1, ...), their members kept in
// runs/private/ beside the shared ones.
#pragma once

#include <cstdio>
#include <string>

#include "runs_state.h"

// Whether private_run_dir is there with both drivers. Says in one line on out which: that
// the private series is run, or that it is not and why. False only for a folder that is
// there but cannot be used, with *error saying why.
bool runs_private_find(bool* present, RunsState* state, std::FILE* out, std::string* error);

// Makes runs/private/ and copies the private folder's lists into it, as they are. When they
// hold other counts than this folder's lists, says so in one line on out. False with *error
// when runs/private/ cannot be made or a list cannot be copied; runs/private/ is then gone.
bool runs_private_start(const RunsState& state, std::FILE* out, std::string* error);

// Once the private drivers have run (or were stopped): a runs/private/ that holds no results
// file of a run is removed, as a series that produced nothing leaves nothing, and one line on
// out says so. True when it was, and the private state has no traced runs.
bool runs_private_drop_if_empty(const RunsState& state, std::FILE* out);
