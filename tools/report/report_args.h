// The command line of tv2report: [--json FILE] [--csv FILE] [--baseline FILE] [RUN_DIR].
#pragma once

#include <string>
#include <vector>

struct ReportOptions {
  std::string run_dir = ".";
  std::string json;  // "" when not asked for
  std::string csv;
  std::string baseline;
  bool help = false;  // --help: the usage on standard output, nothing read or written
};

inline constexpr const char* report_usage = "usage: tv2report [--json FILE] [--csv FILE] [--baseline FILE] [RUN_DIR]\n";

// What --help prints after the usage.
inline constexpr const char* report_help =
    "  prints the speedup tables of the series in RUN_DIR/runs (or of RUN_DIR's rv2tm1.txt and\n"
    "  rv2tm2.txt) and draws RUN_DIR/tv2-scaling.png and .svg when gnuplot is installed;\n"
    "  RUN_DIR is the current folder by default\n"
    "  --json FILE      the whole series as JSON, which --baseline reads back\n"
    "  --csv FILE       the whole series as CSV, one row per run and cell\n"
    "  --baseline FILE  compares the series against one that --json wrote\n"
    "  --               ends the options, for a RUN_DIR that starts with a dash\n";

// False with *error naming the argument at fault.
bool report_args_parse(const std::vector<std::string>& args, ReportOptions* options, std::string* error);
