// The command line of tv2report: [--json FILE] [--csv FILE] [--html FILE] [--baseline FILE]
// [--margin PERCENT] [RUN_DIR].
#pragma once

#include <string>

#include "tool_args.h"

struct ReportOptions {
  std::string run_dir = ".";
  std::string json;  // "" when not asked for
  std::string csv;
  std::string html;
  std::string baseline;
  int margin_percent = -1;  // --margin: within how many percent a ratio is the same; -1: the series' plan's
};

// tv2report's options, usage and help, for tool_args_read.
extern const ToolCommand report_command;

// The options from what tool_args_read read; false with *error naming the argument at fault.
bool report_args_take(const ToolArgs& args, ReportOptions* options, std::string* error);
