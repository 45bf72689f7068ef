// The tools' command lines, read one way: options "--name", some with a value in the next
// argument, in any order and each at most once; "--" ends the options; "--help" asks for the
// usage; the rest are the tool's operands, which the tool checks itself. A tool differs from
// another only in its table of options and in what its operands mean.
#pragma once

#include <span>
#include <string>
#include <vector>

struct ToolOption {
  const char* name;   // "--json"
  const char* needs;  // what its value must be, as a message says it ("a file name"); nullptr: it takes none
  bool (*accepts)(const std::string& value) = nullptr;  // nullptr: any value but ""
};

struct ToolArgs {
  bool help = false;                                       // --help came before any fault
  std::vector<std::pair<std::string, std::string>> given;  // option and value ("" for none), in the order given
  std::vector<std::string> operands;
};

// The value given to the option, or nullptr when it was not given.
const std::string* tool_arg(const ToolArgs& args, const std::string& option);
// Whether the option was given.
bool tool_arg_given(const ToolArgs& args, const std::string& option);

// False with *error naming the argument at fault: "unknown option '--x'", "--x given twice",
// "--x needs <needs>" when its value is missing or empty, "--x needs <needs>, not '<value>'"
// when the option does not accept it. Reading stops at --help.
bool tool_args_parse(std::span<const ToolOption> options, const std::vector<std::string>& args, ToolArgs* out,
                     std::string* error);

struct ToolCommand {
  const char* name;   // "tv2report", as messages start
  const char* usage;  // "usage: ..." and a line end
  const char* help;   // what --help prints after the usage
  std::span<const ToolOption> options;
};

// "<tool>: <error>" (when error is not empty) and the usage on standard error; returns 2,
// the exit status of a usage error.
int tool_usage_error(const ToolCommand& command, const std::string& error);

// Reads the arguments after argv[0]. True when the tool goes on with *args. Otherwise the tool
// ends with *status: 0 after --help printed the usage and help on standard output (1 when that
// could not be written), 2 after a fault (tool_usage_error).
bool tool_args_read(const ToolCommand& command, int argc, char** argv, ToolArgs* args, int* status);
