/*
 * Sorts a command line into options and operands against a tool's table, stopping at the first
 * fault. tool_args_read wraps the parser for a tool's main: it prints the help or the fault and
 * sets the exit status, so the tool goes on only when it returns true.
 */
#include "tool_args.h"

#include <cstdio>

namespace {

const ToolOption* option_named(std::span<const ToolOption> options, const std::string& name) {
  for (const ToolOption& option : options)
    if (name == option.name) return &option;
  return nullptr;
}

}  // namespace

const std::string* tool_arg(const ToolArgs& args, const std::string& option) {
  for (const auto& [name, value] : args.given)
    if (name == option) return &value;
  return nullptr;
}

bool tool_arg_given(const ToolArgs& args, const std::string& option) { return tool_arg(args, option) != nullptr; }

bool tool_args_parse(std::span<const ToolOption> options, const std::vector<std::string>& args, ToolArgs* out,
                     std::string* error) {
  *out = ToolArgs();
  bool options_ended = false;
  for (size_t at = 0; at < args.size(); ++at) {
    const std::string& arg = args[at];
    // Only a leading "--" marks an option, so "-" and "-x" are operands.
    if (options_ended || arg.rfind("--", 0) != 0) {
      out->operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      options_ended = true;
      continue;
    }
    // Returning here leaves later arguments unread, but a fault before --help has already been
    // reported.
    if (arg == "--help") {
      out->help = true;
      return true;
    }
    const ToolOption* option = option_named(options, arg);
    if (!option) {
      *error = "unknown option '" + arg + "'";
      return false;
    }
    if (tool_arg_given(*out, arg)) {
      *error = arg + " given twice";
      return false;
    }
    std::string value;
    if (option->needs) {
      // The bounds test comes first and guards args[at + 1]. The next argument is taken whatever
      // it looks like: after an option with a value, "--help" is that value.
      bool missing = at + 1 == args.size() || args[at + 1].empty();
      if (missing || (option->accepts && !option->accepts(args[at + 1]))) {
        *error = arg + " needs " + option->needs + (missing ? std::string() : ", not '" + args[at + 1] + "'");
        return false;
      }
      value = args[++at];
    }
    out->given.emplace_back(arg, value);
  }
  return true;
}

int tool_usage_error(const ToolCommand& command, const std::string& error) {
  if (!error.empty()) std::fprintf(stderr, "%s: %s\n", command.name, error.c_str());
  std::fputs(command.usage, stderr);
  return 2;
}

bool tool_args_read(const ToolCommand& command, int argc, char** argv, ToolArgs* args, int* status) {
  std::string error;
  if (!tool_args_parse(command.options, std::vector<std::string>(argv + 1, argv + argc), args, &error)) {
    *status = tool_usage_error(command, error);
    return false;
  }
  if (!args->help) return true;
  std::fputs(command.usage, stdout);
  std::fputs(command.help, stdout);
  *status = std::fflush(stdout) == 0 ? 0 : 1;
  return false;
}
