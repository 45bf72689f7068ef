// Finding and running gnuplot, without a shell in between.
#pragma once

#include <string>

// Seconds gnuplot may take to draw the chart; a hung one is stopped and named.
inline constexpr double gnuplot_limit_s = 120;

// The full path of an executable named name in a directory of path_list
// (colon-separated, as PATH); "" when there is none.
std::string program_on_path(const std::string& name, const std::string& path_list);

// The PATH of this process, or the system's default search path when unset.
std::string search_path();

// Runs program (found on PATH) with the script file as its one argument, in dir ("" for our
// own folder), its standard output sent to standard error so ours holds the report alone.
// True when it exited 0 within limit_s; otherwise *error says what happened.
bool gnuplot_run(const std::string& program, const std::string& script, std::string* error, const std::string& dir = "",
                 double limit_s = gnuplot_limit_s);
