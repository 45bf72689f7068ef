// Reading back a series that --json wrote, to compare against (--baseline FILE).
#pragma once

#include <string>

#include "baseline_input.h"

// Reads the file at path into *baseline (machine, date, runs and cells, numbered; the rest
// is not needed for a comparison). False with *error "<path>: <reason>", or "<path>:<line>:
// <reason>" for text that is not JSON.
bool baseline_read(const std::string& path, BaselineInput* baseline, std::string* error);
