#include "runs_args.h"

#include "int_text.h"

bool runs_args_parse(const std::vector<std::string>& args, RunsOptions* options, std::string* error) {
  std::vector<std::string> words;
  bool options_ended = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (options_ended || arg.rfind("--", 0) != 0) {
      words.push_back(arg);
    } else if (arg == "--") {
      options_ended = true;
    } else if (arg == "--help") {
      options->help = true;
      return true;
    } else if (arg == "--limit") {
      int value = 0;
      if (i + 1 == args.size() || !int_text_parse(args[i + 1], &value) || value < 1) {
        *error = "--limit needs a positive whole number of seconds" +
                 (i + 1 == args.size() ? std::string() : ", not '" + args[i + 1] + "'");
        return false;
      }
      options->limit_s = value;
      ++i;
    } else {
      *error = "unknown option '" + arg + "'";
      return false;
    }
  }
  if (words.size() > 1) {
    *error = "one argument at most, K";
    return false;
  }
  if (words.empty()) return true;
  const std::string& text = words[0];
  int value = 0;
  if (!int_text_parse(text, &value) || value < 1) {
    *error = "K must be a positive integer, not '" + text + "'";
    return false;
  }
  options->runs = value;
  return true;
}
