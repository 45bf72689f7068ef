#include "runs_args.h"

#include "int_text.h"

namespace {

constexpr const char* traces_option = "--traces";

}  // namespace

bool runs_args_parse(const std::vector<std::string>& args, RunsArgs* parsed, std::string* error) {
  *parsed = RunsArgs();
  bool runs_given = false, traces_given = false;
  for (size_t at = 0; at < args.size(); ++at) {
    const std::string& text = args[at];
    int value = 0;
    if (text == traces_option) {
      if (traces_given) {
        *error = std::string(traces_option) + " given twice";
        return false;
      }
      if (at + 1 == args.size()) {
        *error = std::string(traces_option) + " needs R, the rounds of traced runs";
        return false;
      }
      const std::string& rounds = args[++at];
      if (!int_text_parse(rounds, &value) || value < 0) {
        *error = "R must be an integer 0 or more, not '" + rounds + "'";
        return false;
      }
      parsed->traces = value;
      traces_given = true;
      continue;
    }
    if (runs_given) {
      *error = "one K at most, not '" + text + "' as well";
      return false;
    }
    if (!int_text_parse(text, &value) || value < 1) {
      *error = "K must be a positive integer, not '" + text + "'";
      return false;
    }
    parsed->runs = value;
    runs_given = true;
  }
  return true;
}
