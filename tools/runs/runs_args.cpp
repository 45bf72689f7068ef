#include "runs_args.h"

#include "int_text.h"

namespace {

// The value after an option: at + 1 must exist and hold a decimal integer of at least
// least; false with *error naming the option and what it needs.
bool option_value(const std::vector<std::string>& args, size_t at, int least, const std::string& needs, int* value,
                  std::string* error) {
  if (at + 1 == args.size() || !int_text_parse(args[at + 1], value) || *value < least) {
    *error = args[at] + " needs " + needs + (at + 1 == args.size() ? std::string() : ", not '" + args[at + 1] + "'");
    return false;
  }
  return true;
}

}  // namespace

bool runs_args_parse(const std::vector<std::string>& args, RunsOptions* options, std::string* error) {
  *options = RunsOptions();
  bool options_ended = false, runs_given = false, traces_given = false, limit_given = false;
  for (size_t at = 0; at < args.size(); ++at) {
    const std::string& arg = args[at];
    int value = 0;
    if (!options_ended && arg == "--") {
      options_ended = true;
    } else if (!options_ended && arg == "--help") {
      options->help = true;
      return true;
    } else if (!options_ended && (arg == "--traces" || arg == "--limit")) {
      bool traces = arg == "--traces";
      bool& given = traces ? traces_given : limit_given;
      if (given) {
        *error = arg + " given twice";
        return false;
      }
      if (!option_value(args, at, traces ? 0 : 1,
                        traces ? "R, the rounds of traced runs (0 or more)" : "a positive whole number of seconds",
                        &value, error))
        return false;
      (traces ? options->traces : options->limit_s) = value;
      given = true;
      ++at;
    } else if (!options_ended && arg.rfind("--", 0) == 0) {
      *error = "unknown option '" + arg + "'";
      return false;
    } else if (runs_given) {
      *error = "one K at most, not '" + arg + "' as well";
      return false;
    } else if (!int_text_parse(arg, &value) || value < 1) {
      *error = "K must be a positive integer, not '" + arg + "'";
      return false;
    } else {
      options->runs = value;
      runs_given = true;
    }
  }
  return true;
}
