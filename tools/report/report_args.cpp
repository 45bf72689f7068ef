/*
 * Describes the command line of tv2report and turns the arguments read from it into ReportOptions.
 * report_command carries the option table, the usage and the help; report_args_take then fills the
 * fields from the result. It counts on arguments read with that table, because it does not test
 * the margin's value again.
 */
#include "report_args.h"

#include "int_text.h"
#include "look_plan_file.h"

namespace {

bool margin_accepted(const std::string& text) {
  int value = 0;
  return int_text_parse(text, &value) && value >= 0 && value <= margin_limit;
}

// Only --margin names a check of its value; the others leave that member at its default.
const ToolOption report_options[] = {
    {"--json", "a file name"},
    {"--csv", "a file name"},
    {"--html", "a file name"},
    {"--baseline", "a file name"},
    {"--margin", "a whole percentage from 0 to 99", margin_accepted},
};

}  // namespace

const ToolCommand report_command = {
    "tv2report",
    "usage: tv2report [--json FILE] [--csv FILE] [--html FILE] [--baseline FILE] [--margin PERCENT] [RUN_DIR]\n",
    "  prints the speedup tables of the series in RUN_DIR/runs (or of RUN_DIR's rv2tm1.txt and\n"
    "  rv2tm2.txt) and draws RUN_DIR/tv2-scaling.png and .svg when gnuplot is installed;\n"
    "  RUN_DIR is the current folder by default\n"
    "  --json FILE      the whole series as JSON, which --baseline reads back\n"
    "  --csv FILE       the whole series as CSV, one row per run and cell\n"
    "  --html FILE      the report as one self-contained page, with every run of each cell drawn\n"
    "  --baseline FILE  compares the series against one that --json wrote\n"
    "  --margin PERCENT a ratio whose whole interval lies within 1 +- PERCENT% is the same\n"
    "                   (default: the margin the series was run with, else 5)\n"
    "  --               ends the options, for a RUN_DIR that starts with a dash\n",
    report_options};

// The reset clears what an earlier call left, so an option not given keeps its default: "" for a
// file, -1 for the margin. After a false result the options may be partly filled.
bool report_args_take(const ToolArgs& args, ReportOptions* options, std::string* error) {
  *options = ReportOptions();
  // Ties each file option to its field; a new one needs an entry both here and in report_options.
  struct File {
    const char* option;
    std::string* path;
  };
  for (const File& file : {File{"--json", &options->json}, File{"--csv", &options->csv}, File{"--html", &options->html},
                           File{"--baseline", &options->baseline}})
    if (const std::string* given = tool_arg(args, file.option)) *file.path = *given;
  if (const std::string* margin = tool_arg(args, "--margin")) int_text_parse(*margin, &options->margin_percent);
  for (size_t i = 0; i < args.operands.size(); ++i) {
    const std::string& arg = args.operands[i];
    // The default "." holds only when no operand is given; an empty operand is refused.
    if (arg.empty()) {
      *error = "a run folder cannot be ''";
      return false;
    }
    // run_dir already holds the first operand here, so for "a b" the message names both 'a' and
    // 'b'.
    if (i > 0) {
      *error = "more than one run folder ('" + options->run_dir + "', '" + arg + "')";
      return false;
    }
    options->run_dir = arg;
  }
  return true;
}
