// The one reader of the tools' command lines: what it takes, and the message for every
// argument it refuses.
#include "tool_args.h"

#include <gtest/gtest.h>

namespace {

const ToolOption options[] = {
    {"--file", "a file name"},
    {"--count", "a count", [](const std::string& v) { return v == "1" || v == "2"; }},
    {"--flag", nullptr},
};

struct TakenCase {
  std::vector<std::string> args;
  std::vector<std::pair<std::string, std::string>> given;
  std::vector<std::string> operands;
  bool help;
};

TEST(ToolArgs, TakesOptionsAndOperandsInAnyOrder) {
  const TakenCase cases[] = {
      {{}, {}, {}, false},
      {{"a", "--file", "f", "b"}, {{"--file", "f"}}, {"a", "b"}, false},
      {{"--flag", "--count", "2"}, {{"--flag", ""}, {"--count", "2"}}, {}, false},
      // A value is the next argument, whatever it looks like.
      {{"--file", "--flag"}, {{"--file", "--flag"}}, {}, false},
      // One dash is an operand; after "--" everything is.
      {{"-x", "--", "--file", "--help"}, {}, {"-x", "--file", "--help"}, false},
      // --help ends the reading: what follows it is not looked at.
      {{"a", "--help", "--no-such", "--file"}, {}, {"a"}, true},
  };
  for (const TakenCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    ToolArgs args;
    std::string error;
    ASSERT_TRUE(tool_args_parse(options, c.args, &args, &error)) << error;
    EXPECT_EQ(args.given, c.given);
    EXPECT_EQ(args.operands, c.operands);
    EXPECT_EQ(args.help, c.help);
  }
}

TEST(ToolArgs, NamesTheArgumentItRefuses) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--files", "x"}, "unknown option '--files'"},
      {{"--file", "a", "--file", "b"}, "--file given twice"},
      {{"--flag", "--flag"}, "--flag given twice"},
      {{"--file"}, "--file needs a file name"},
      {{"--file", ""}, "--file needs a file name"},
      {{"--count", "3"}, "--count needs a count, not '3'"},
      // The first fault is the one named.
      {{"--bad", "--file"}, "unknown option '--bad'"},
  };
  for (const auto& [given, message] : cases) {
    SCOPED_TRACE(::testing::PrintToString(given));
    ToolArgs args;
    std::string error;
    EXPECT_FALSE(tool_args_parse(options, given, &args, &error));
    EXPECT_EQ(error, message);
  }
}

TEST(ToolArgs, AnOptionsValueIsFoundByName) {
  ToolArgs args;
  std::string error;
  ASSERT_TRUE(tool_args_parse(options, {"--count", "1", "--flag"}, &args, &error)) << error;
  ASSERT_NE(tool_arg(args, "--count"), nullptr);
  EXPECT_EQ(*tool_arg(args, "--count"), "1");
  EXPECT_TRUE(tool_arg_given(args, "--flag"));
  EXPECT_FALSE(tool_arg_given(args, "--file"));
}

}  // namespace
