#include "report_args.h"

bool report_args_parse(const std::vector<std::string>& args, ReportOptions* options, std::string* error) {
  bool have_dir = false, options_ended = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!options_ended && arg == "--") {
      options_ended = true;
      continue;
    }
    if (!options_ended && arg == "--help") {
      options->help = true;
      return true;
    }
    std::string* file = options_ended         ? nullptr
                        : arg == "--json"     ? &options->json
                        : arg == "--csv"      ? &options->csv
                        : arg == "--baseline" ? &options->baseline
                                              : nullptr;
    if (file) {
      if (i + 1 == args.size() || args[i + 1].empty()) {
        *error = arg + " needs a file name";
        return false;
      }
      if (!file->empty()) {
        *error = arg + " is given twice";
        return false;
      }
      *file = args[++i];
    } else if ((!options_ended && arg.rfind("--", 0) == 0) || arg.empty()) {
      *error = "unknown option '" + arg + "'";
      return false;
    } else if (have_dir) {
      *error = "more than one run folder ('" + options->run_dir + "', '" + arg + "')";
      return false;
    } else {
      options->run_dir = arg;
      have_dir = true;
    }
  }
  return true;
}
