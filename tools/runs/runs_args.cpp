/*
 * Turns the words of the command line into a RunsOptions in two stages. The option table says
 * which options exist and gives those with a number a test of their text; runs_args_parse reads
 * the words against it and hands the result to runs_args_take. That one converts the values and
 * applies the rules that join several arguments, which no single entry of the table can test. The
 * conversions rely on the tests having passed, so the table and runs_args_take have to change
 * together.
 */
#include "runs_args.h"

#include "int_text.h"
#include "look_plan_file.h"

namespace {

// Text that int_text_parse refuses fails just as a number that is too small does, so one test
// serves both: "0" passes for --traces but not for --limit.
bool whole_at_least(const std::string& text, int least) {
  int value = 0;
  return int_text_parse(text, &value) && value >= least;
}

// Both ends belong to the range: "1" passes for --max-runs, and "0" does not.
bool whole_within(const std::string& text, int least, int most) {
  int value = 0;
  return int_text_parse(text, &value) && value >= least && value <= most;
}

// Each entry holds the option, the words for what its value must be, and the test of that value. A
// nullptr in place of the words marks an option without a value; --against has words but no test,
// so its folder has to be checked elsewhere.
const ToolOption runs_options[] = {
    {"--traces", "R, the rounds of traced runs (0 or more)", [](const std::string& v) { return whole_at_least(v, 0); }},
    {"--limit", "a positive whole number of seconds", [](const std::string& v) { return whole_at_least(v, 1); }},
    {"--until-decided", nullptr},
    {"--verbose", nullptr},
    {"--max-runs", "N, the most runs of each driver (1 to 1000)",
     [](const std::string& v) { return whole_within(v, 1, look_limit); }},
    {"--budget", "a positive whole number of seconds", [](const std::string& v) { return whole_at_least(v, 1); }},
    {"--margin", "a whole percentage from 0 to 99",
     [](const std::string& v) { return whole_within(v, 0, margin_limit); }},
    {"--against", "DIR, another build's run folder"},
};

}  // namespace

// The defaults in this help (3, 1, 40, 600 and 5) are plain text, so a change to one in
// runs_args.h has to be made here as well.
const ToolCommand runs_command = {
    "tv2runs",
    "usage: tv2runs [--traces R] [--limit SECONDS] [--verbose] [--against DIR] [--until-decided [--max-runs N] "
    "[--budget SECONDS] [--margin PERCENT]] [K]\n",
    "  runs ./tv2tm2 and ./tv2tm1 K times each (default 3), interleaved, keeping every\n"
    "  results file and the benchmark programs' start-up in runs/; with a private-state\n"
    "  folder ../../run-private/tv2, its drivers' runs and the machine's ceiling for them\n"
    "  (T separate sequential processes at once) are interleaved with these and kept in\n"
    "  runs/private/. Then, not timed, R rounds (default 1, 0 for none) of traced runs of\n"
    "  every program the drivers ran (of the shared 2-thread ones up to 5 rounds), kept in\n"
    "  runs/traces/, with the line transfers between\n"
    "  the cores (./tv2transfers) measured just before and just after them, kept in\n"
    "  runs/transfers.before.txt and runs/transfers.after.txt. --limit stops a driver run, a\n"
    "  measurement of the ceiling or of the transfers, or a traced run that takes longer than\n"
    "  SECONDS (a whole number) as a failed run. Each driver runs in a folder of its round in\n"
    "  runs/, which keeps the lists it ran on and its console output; the terminal shows a line\n"
    "  per round\n"
    "  --verbose        shows every driver's table and the ceiling's as well\n"
    "  --against DIR    runs the drivers of DIR, another build's run folder (its tv2/, seq/,\n"
    "                   vorna2tm1/, vorna2tm2/; its run-private/ beside it for the private\n"
    "                   state) in every round too, on this series' lists, with DIR's programs,\n"
    "                   untraced; kept in runs/against/, for the report's now against before\n"
    "  --until-decided  after the first K runs, goes on a round at a time while some tm2/tm1\n"
    "                   cell is not decided (faster, slower, or the same within the margin),\n"
    "                   looking at planned counts of runs so that the report's guarantee holds\n"
    "  --max-runs N     the most runs of each driver (default 40): the plan's last look is\n"
    "                   there or where the budget reaches at the first round's pace\n"
    "  --budget SECONDS the most the rounds may take in all (default 600): the series ends at\n"
    "                   the last look whose next would not fit\n"
    "  --margin PERCENT a ratio within 1 +- PERCENT% is the same (default 5)\n",
    runs_options};

// Starts from the defaults and fills *options as it goes, so after a false return it holds a
// mixture of defaults and values read so far and must not be used.
bool runs_args_take(const ToolArgs& args, RunsOptions* options, std::string* error) {
  *options = RunsOptions();
  // The result of the parse can be ignored because the table's test has parsed the same text; an
  // option not given leaves its default.
  if (const std::string* traces = tool_arg(args, "--traces")) int_text_parse(*traces, &options->traces);
  if (const std::string* limit = tool_arg(args, "--limit")) int_text_parse(*limit, &options->limit_s);
  options->until_decided = tool_arg_given(args, "--until-decided");
  options->verbose = tool_arg_given(args, "--verbose");
  if (const std::string* against = tool_arg(args, "--against")) options->against = *against;
  // Needs until_decided, set just above. An option that would have no effect is refused, not
  // ignored: --budget 300 alone is an error.
  for (const char* needs_until : {"--max-runs", "--budget", "--margin"})
    if (!options->until_decided && tool_arg_given(args, needs_until)) {
      *error = std::string(needs_until) + " is for --until-decided";
      return false;
    }
  if (const std::string* max = tool_arg(args, "--max-runs")) int_text_parse(*max, &options->max_runs);
  if (const std::string* budget = tool_arg(args, "--budget")) int_text_parse(*budget, &options->budget_s);
  if (const std::string* margin = tool_arg(args, "--margin")) int_text_parse(*margin, &options->margin_percent);
  // With the operands "5 7" the first pass takes 5 as K and the second fails, naming '7'.
  for (size_t i = 0; i < args.operands.size(); ++i) {
    const std::string& arg = args.operands[i];
    if (i > 0) {
      *error = "one K at most, not '" + arg + "' as well";
      return false;
    }
    // K is an operand, which no entry of the table tests, so its form and range are checked here:
    // "abc" and "0" both fail.
    if (!int_text_parse(arg, &options->runs) || options->runs < 1) {
      *error = "K must be a positive integer, not '" + arg + "'";
      return false;
    }
  }
  // Comes after both numbers are read, and the defaults count too: K = 50 with --until-decided and
  // no --max-runs fails, as 50 is more than 40, while 50 without --until-decided is accepted.
  if (options->until_decided && options->runs > options->max_runs) {
    *error =
        "K (" + std::to_string(options->runs) + ") is more than --max-runs (" + std::to_string(options->max_runs) + ")";
    return false;
  }
  return true;
}

bool runs_args_parse(const std::vector<std::string>& args, RunsOptions* options, std::string* error) {
  ToolArgs read;
  return tool_args_parse(runs_command.options, args, &read, error) && runs_args_take(read, options, error);
}
