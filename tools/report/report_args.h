// The command line of tv2report: [--json FILE] [--csv FILE] [--baseline FILE] [RUN_DIR].
#pragma once

#include <string>
#include <vector>

struct ReportOptions {
  std::string run_dir = ".";
  std::string json;      // "" when not asked for
  std::string csv;
  std::string baseline;
};

inline constexpr const char* report_usage =
    "usage: tv2report [--json FILE] [--csv FILE] [--baseline FILE] [RUN_DIR]\n";

// False with *error naming the argument at fault.
bool report_args_parse(const std::vector<std::string>& args, ReportOptions* options, std::string* error);
