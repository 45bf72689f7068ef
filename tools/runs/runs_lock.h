// One series at a time in a run folder: tv2runs holds runs.lock while it runs.
#pragma once

#include <string>

#include "run_names.h"

// Locks runs.lock in the current folder for as long as this process lives (flock; the lock
// goes with the process however it ends) and writes this process's pid into it. False with
// *error when another process holds it, naming that process by the pid it wrote.
bool runs_lock_take(std::string* error);
