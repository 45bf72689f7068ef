#include "runs_args.h"

#include "int_text.h"

bool runs_args_parse(const std::vector<std::string>& args, int* runs, std::string* error) {
  if (args.empty()) {
    *runs = runs_default;
    return true;
  }
  if (args.size() > 1) {
    *error = "one argument at most, K";
    return false;
  }
  const std::string& text = args[0];
  int value = 0;
  if (!int_text_parse(text, &value) || value < 1) {
    *error = "K must be a positive integer, not '" + text + "'";
    return false;
  }
  *runs = value;
  return true;
}
