// bench_interleave [OPTION...] ROUNDS NAME PROGRAM [ARG...] [-- NAME PROGRAM [ARG...]]...
// Times every PROGRAM with its own arguments side by side (timed_rounds.h: shuffled rounds,
// fork, exec and wait, wall and CPU time) and prints each one's median with its spread:
//   --copies          times fresh copies of the program files, made together
//   --title TEXT      the first line's words before the rounds
//   --against NAME    each program against NAME, round by round: the median of each round's
//                     difference, its share of NAME's median and the quartiles
//   --within PERCENT NAME  with --against: a target line for NAME, met when its median
//                     difference is at most PERCENT of the other's median
//   --within-of PERCENT NAME OF  with --against: the same against OF, another program of
//                     the rounds: the median of each round's difference from OF over OF's median
//   --within-ms MS NAME OF  with --against: a target line for NAME, met when the median of
//                     each round's difference from OF is at most MS milliseconds
//   --per N           each run's time over N, in microseconds (a cost per runtime thread)
//   --at-most US NAME with --per: a target line, met when NAME's median is at most US
//   --ratio A B       with --per: the ratio of A's median to B's; otherwise each round's
//                     wall time of A over B's, its median and quartiles (paired)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "figure_text.h"
#include "series_stats.h"
#include "timed_rounds.h"

namespace {

const char* const tool = "bench_interleave";

int usage() {
  std::fputs(
      "usage: bench_interleave [--copies] [--title TEXT] [--against NAME [--within PERCENT NAME]...\n"
      "                        [--within-of PERCENT NAME OF]... [--within-ms MS NAME OF]...]\n"
      "                        [--per N [--at-most US NAME]... [--ratio A B]...]\n"
      "                        ROUNDS NAME PROGRAM [ARG...] [-- NAME PROGRAM [ARG...]]...\n"
      "  times each PROGRAM with its ARGs once per round, ROUNDS rounds shuffled afresh,\n"
      "  started by fork and exec; prints medians and spreads of wall and CPU time\n",
      stderr);
  return 2;
}

struct Options {
  bool copies = false;
  std::string title = "programs";
  std::string against;
  struct Within {
    double percent;
    std::string name, of;  // of empty: the --against program
  };
  std::vector<Within> within;
  struct WithinMs {
    std::string limit, name, of;  // the limit as given
  };
  std::vector<WithinMs> within_ms;
  int per = 0;
  std::vector<std::pair<std::string, std::string>> at_most;  // the limit as given, the program
  std::vector<std::pair<std::string, std::string>> ratios;
  int rounds = 0;
  std::vector<TimedProgram> programs;
};

std::string signed_text(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%+.*f", decimals, value);
  return text;
}

std::string signed_percent(double share) {
  char text[64];
  std::snprintf(text, sizeof text, "%+.1f%%", 100 * share);
  return text;
}

std::string number_text(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

int find(const std::vector<TimedProgram>& programs, const std::string& name) {
  for (size_t k = 0; k < programs.size(); ++k)
    if (programs[k].name == name) return static_cast<int>(k);
  return -1;
}

bool read_options(int argc, char** argv, Options* o) {
  int k = 1;
  auto value = [&](int more) { return k + more < argc; };
  for (; k < argc && std::strncmp(argv[k], "--", 2) == 0 && argv[k][2] != '\0'; ++k) {
    const std::string option = argv[k];
    if (option == "--copies") {
      o->copies = true;
    } else if (option == "--title" && value(1)) {
      o->title = argv[++k];
    } else if (option == "--against" && value(1)) {
      o->against = argv[++k];
    } else if ((option == "--within" && value(2)) || (option == "--within-of" && value(3))) {
      char* end = nullptr;
      const double percent = std::strtod(argv[k + 1], &end);
      if (*end != '\0' || percent < 0) {
        std::fprintf(stderr, "%s: %s takes a percentage, not '%s'\n", tool, option.c_str(), argv[k + 1]);
        return false;
      }
      const bool of = option == "--within-of";
      o->within.push_back({percent, argv[k + 2], of ? argv[k + 3] : ""});
      k += of ? 3 : 2;
    } else if (option == "--within-ms" && value(3)) {
      char* end = nullptr;
      if (std::strtod(argv[k + 1], &end) < 0 || *end != '\0') {
        std::fprintf(stderr, "%s: --within-ms takes milliseconds, not '%s'\n", tool, argv[k + 1]);
        return false;
      }
      o->within_ms.push_back({argv[k + 1], argv[k + 2], argv[k + 3]});
      k += 3;
    } else if (option == "--per" && value(1)) {
      if (!positive_arg(tool, "--per", argv[++k], &o->per)) return false;
    } else if (option == "--at-most" && value(2)) {
      char* end = nullptr;
      const double us = std::strtod(argv[k + 1], &end);
      if (*end != '\0' || us <= 0) {
        std::fprintf(stderr, "%s: --at-most takes microseconds, not '%s'\n", tool, argv[k + 1]);
        return false;
      }
      o->at_most.emplace_back(argv[k + 1], argv[k + 2]);
      k += 2;
    } else if (option == "--ratio" && value(2)) {
      o->ratios.emplace_back(argv[k + 1], argv[k + 2]);
      k += 2;
    } else {
      std::fprintf(stderr, "%s: unknown option or missing value: %s\n", tool, argv[k]);
      return false;
    }
  }
  if (k >= argc || !positive_arg(tool, "ROUNDS", argv[k], &o->rounds)) return false;
  for (++k; k < argc;) {
    TimedProgram program;
    program.name = argv[k++];
    for (; k < argc && std::strcmp(argv[k], "--") != 0; ++k) program.argv.push_back(argv[k]);
    if (k < argc) ++k;
    if (program.argv.empty()) {
      std::fprintf(stderr, "%s: %s has no PROGRAM\n", tool, program.name.c_str());
      return false;
    }
    o->programs.push_back(program);
  }
  if (o->programs.empty()) {
    std::fprintf(stderr, "%s: no program to time\n", tool);
    return false;
  }
  std::vector<std::string> named;
  if (!o->against.empty()) named.push_back(o->against);
  for (const auto& [us, name] : o->at_most) named.push_back(name);
  for (const Options::Within& w : o->within) named.insert(named.end(), {w.name, w.of.empty() ? o->against : w.of});
  for (const Options::WithinMs& w : o->within_ms) named.insert(named.end(), {w.name, w.of});
  for (const auto& [a, b] : o->ratios) named.insert(named.end(), {a, b});
  for (const std::string& name : named) {
    if (find(o->programs, name) < 0) {
      std::fprintf(stderr, "%s: no program is named '%s'\n", tool, name.c_str());
      return false;
    }
  }
  return true;
}

// Each program's wall time, CPU time and the cores it kept busy.
void print_plain(const Options& o, const TimedRounds& runs) {
  std::printf("%s: %d interleaved rounds, wall and CPU time in ms, median [quartiles] (min-max)\n", o.title.c_str(),
              o.rounds);
  for (size_t p = 0; p < o.programs.size(); ++p) {
    const Spread wall = stats_spread(timed_walls(runs[p]));
    const Spread cpu = stats_spread(timed_cpus(runs[p]));
    std::printf("  %-22s wall %9.3f [%.3f-%.3f] (%.3f-%.3f)  CPU %9.3f  busy %s\n", o.programs[p].name.c_str(),
                wall.median, wall.lower, wall.upper, wall.min, wall.max, cpu.median,
                fixed_text(wall.median > 0 ? cpu.median / wall.median : 0, 3).c_str());
  }
  if (!o.ratios.empty()) std::printf("each round's wall time over the other's, median [quartiles]\n");
  for (const auto& [a, b] : o.ratios) {
    const Spread r = stats_spread(paired_ratios(timed_walls(runs[static_cast<size_t>(find(o.programs, a))]),
                                                timed_walls(runs[static_cast<size_t>(find(o.programs, b))])));
    std::printf("  %-44s %s [%s-%s]\n", (a + " / " + b).c_str(), fixed_text(r.median, 3).c_str(),
                fixed_text(r.lower, 3).c_str(), fixed_text(r.upper, 3).c_str());
  }
}

// Every program against one, round by round, and its share of that one's median.
void print_against(const Options& o, const TimedRounds& runs) {
  const size_t base = static_cast<size_t>(find(o.programs, o.against));
  const std::vector<double> floor = timed_walls(runs[base]);
  const double floor_ms = stats_median(floor);
  std::printf("%s: %d interleaved rounds, in ms\n", o.title.c_str(), o.rounds);
  std::printf("  %-22s %8.3f\n", o.against.c_str(), floor_ms);
  std::printf("  %-22s %8s   %-10s %-8s %s\n", "", "median", ("- " + o.against).c_str(), "share",
              "(quartiles of the rounds' differences)");
  std::vector<std::string> targets;
  for (size_t p = 0; p < o.programs.size(); ++p) {
    if (p == base) continue;
    const std::vector<double> walls = timed_walls(runs[p]);
    const Spread d = stats_spread(paired_differences(walls, floor));
    const double share = floor_ms > 0 ? d.median / floor_ms : 0;
    std::printf("  %-22s %8.3f   %8s   %-8s (%s to %s)\n", o.programs[p].name.c_str(), stats_median(walls),
                signed_text(d.median, 3).c_str(), signed_percent(share).c_str(), signed_text(d.lower, 3).c_str(),
                signed_text(d.upper, 3).c_str());
  }
  for (const Options::Within& w : o.within) {
    const std::string& of = w.of.empty() ? o.against : w.of;
    const std::vector<double> of_walls = timed_walls(runs[static_cast<size_t>(find(o.programs, of))]);
    const double of_ms = stats_median(of_walls);
    const double d =
        stats_median(paired_differences(timed_walls(runs[static_cast<size_t>(find(o.programs, w.name))]), of_walls));
    const double share = of_ms > 0 ? d / of_ms : 0;
    const std::string of_text = of == o.against ? "the " + of : of;
    targets.push_back("target, " + w.name + " within " + number_text(w.percent) + "% of " + of_text + ": " +
                      (100 * share <= w.percent ? "met" : "MISSED") + " (" + signed_text(d, 3) + " ms, " +
                      signed_percent(share) + " of a " + fixed_text(of_ms, 3) + " ms " + of + ")");
  }
  for (const Options::WithinMs& w : o.within_ms) {
    const double d = stats_median(paired_differences(timed_walls(runs[static_cast<size_t>(find(o.programs, w.name))]),
                                                     timed_walls(runs[static_cast<size_t>(find(o.programs, w.of))])));
    const std::string of = w.of == o.against ? "the " + w.of : w.of;
    targets.push_back("target, " + w.name + " within " + w.limit + " ms of " + of + ": " +
                      (d <= std::strtod(w.limit.c_str(), nullptr) ? "met" : "MISSED") + " (" + signed_text(d, 3) +
                      " ms)");
  }
  if (!targets.empty()) std::printf("\n");
  for (const std::string& line : targets) std::printf("%s\n", line.c_str());
}

// Each run's time over --per, in microseconds.
void print_per(const Options& o, const TimedRounds& runs) {
  std::printf("%s / %d: %d interleaved rounds, in us\n", o.title.c_str(), o.per, o.rounds);
  std::vector<double> medians;
  for (size_t p = 0; p < o.programs.size(); ++p) {
    std::vector<double> us = timed_walls(runs[p]);
    for (double& v : us) v = v * 1000 / o.per;
    const Spread s = stats_spread(us);
    medians.push_back(s.median);
    std::printf("  %-22s %8.3f   (%.3f to %.3f)\n", o.programs[p].name.c_str(), s.median, s.min, s.max);
  }
  for (const auto& [a, b] : o.ratios) {
    std::printf(
        "  %-22s %8s\n", (a + "/" + b).c_str(),
        ratio_text(medians[static_cast<size_t>(find(o.programs, a))], medians[static_cast<size_t>(find(o.programs, b))])
            .c_str());
  }
  if (!o.at_most.empty()) std::printf("\n");
  for (const auto& [limit, name] : o.at_most) {
    const double m = medians[static_cast<size_t>(find(o.programs, name))];
    std::printf("target, %s at most %s us per runtime thread: %s\n", name.c_str(), limit.c_str(),
                m <= std::strtod(limit.c_str(), nullptr) ? "met" : "MISSED");
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!read_options(argc, argv, &o)) return usage();
  TimedRounds runs;
  std::string error;
  if (!timed_rounds_run(o.programs, o.rounds, o.copies, &runs, &error)) {
    std::fprintf(stderr, "%s: %s\n", tool, error.c_str());
    return 1;
  }
  if (!o.against.empty())
    print_against(o, runs);
  else if (o.per > 0)
    print_per(o, runs);
  else
    print_plain(o, runs);
  return output_flushed(tool) ? 0 : 1;
}
