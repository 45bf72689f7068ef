#include "runs_args.h"

#include "int_text.h"

namespace {

bool whole_at_least(const std::string& text, int least) {
  int value = 0;
  return int_text_parse(text, &value) && value >= least;
}

const ToolOption runs_options[] = {
    {"--traces", "R, the rounds of traced runs (0 or more)", [](const std::string& v) { return whole_at_least(v, 0); }},
    {"--limit", "a positive whole number of seconds", [](const std::string& v) { return whole_at_least(v, 1); }},
};

}  // namespace

const ToolCommand runs_command = {
    "tv2runs", "usage: tv2runs [--traces R] [--limit SECONDS] [K]\n",
    "  runs ./tv2tm2 and ./tv2tm1 K times each (default 3), interleaved, keeping every\n"
    "  results file and the benchmark programs' start-up in runs/; with a private-state\n"
    "  folder ../../run-private/tv2, its drivers' runs and the machine's ceiling for them\n"
    "  (T separate sequential processes at once) are interleaved with these and kept in\n"
    "  runs/private/. Then, not timed, R rounds (default 1, 0 for none) of traced runs of\n"
    "  every program the drivers ran, kept in runs/traces/. --limit stops a driver run, a\n"
    "  measurement of the ceiling or a traced run that takes longer than SECONDS (a whole\n"
    "  number) as a failed run\n",
    runs_options};

bool runs_args_take(const ToolArgs& args, RunsOptions* options, std::string* error) {
  *options = RunsOptions();
  if (const std::string* traces = tool_arg(args, "--traces")) int_text_parse(*traces, &options->traces);
  if (const std::string* limit = tool_arg(args, "--limit")) int_text_parse(*limit, &options->limit_s);
  for (size_t i = 0; i < args.operands.size(); ++i) {
    const std::string& arg = args.operands[i];
    if (i > 0) {
      *error = "one K at most, not '" + arg + "' as well";
      return false;
    }
    if (!int_text_parse(arg, &options->runs) || options->runs < 1) {
      *error = "K must be a positive integer, not '" + arg + "'";
      return false;
    }
  }
  return true;
}

bool runs_args_parse(const std::vector<std::string>& args, RunsOptions* options, std::string* error) {
  ToolArgs read;
  return tool_args_parse(runs_command.options, args, &read, error) && runs_args_take(read, options, error);
}
