// The series folder while tv2runs fills it (the layout is in series_files.h).
#pragma once

#include <string>

// Moves an existing runs/ to runs.prev/ (removing an older runs.prev/), makes a new runs/
// and copies the lists into it. False with *error when the folder cannot be set up.
bool runs_folder_start(std::string* error);

// Both work in the current folder, the one the driver runs in; keep_dir is where its
// series members go (runs/, or runs/private/ for the private drivers).

// Before a driver run: moves the results file an earlier run left aside into keep_dir, so
// that a run that writes none cannot pass the earlier file off as its own.
bool runs_results_hold(const std::string& keep_dir, const std::string& variant, std::string* error);

// After the run: copies its results file to keep_dir/rv2<variant>.<run>.txt and drops the
// earlier one. When the run left none, puts the earlier file back and says so in *error.
bool runs_results_keep(const std::string& keep_dir, const std::string& variant, int run, std::string* error);
