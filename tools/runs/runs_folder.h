// The series folder while tv2runs fills it (the layout is in series_files.h).
#pragma once

#include <string>

// Moves an existing runs/ to runs.prev/ (removing an older runs.prev/), makes a new runs/
// and copies the lists into it. False with *error when the folder cannot be set up.
bool runs_folder_start(std::string* error);
