// Drawing the chart so that nothing can be planted in its way: gnuplot runs in a private
// folder of its own, on plain file names that it can never take for a command, and the
// finished files then replace the chart beside the report.
#pragma once

#include <string>

#include "chart_script.h"

// files with their folders left out: tv2-scaling.dat, ... as the script names them.
ChartFiles chart_plain_files(const ChartFiles& files);

// Makes a new folder (mode 0700, a fresh name) beside files.png, writes data and script
// into it under their plain names, runs gnuplot there (limit_s), and moves the four files
// onto files, refusing one there that is not a regular file. The folder goes whatever
// happens. False with *error naming what failed; nothing of the chart is left then.
bool chart_make(const std::string& gnuplot, const ChartFiles& files, const std::string& data, const std::string& script,
                double limit_s, std::string* error);
