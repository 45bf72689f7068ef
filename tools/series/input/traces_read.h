// The traced runs a series keeps in runs/traces/ (series_files.h names them, trace_file.h
// holds what is in one), read and checked, each whole.
#pragma once

#include <string>
#include <vector>

#include "series_files.h"
#include "traced_run_input.h"

struct TracesRead {
  std::vector<std::string> notes;   // files left out that are not traces
  std::vector<std::string> errors;  // traces that cannot be read or used, each by path and why
  std::vector<TraceName> left_out;  // the names of those traces
};

// Reads every trace in dir into *traces, in the order of their names; every message shows the
// text of a file or a name escaped (shown_text.h), since a folder's names can hold anything. A trace that cannot be
// read or used (its command is not a run of its name's cell, its records lack what where the
// time goes needs) is an error naming it and why, and is left out; the other traced runs of
// its cell still count.
TracesRead traces_read(const std::string& dir, std::vector<TracedRunInput>* traces);
