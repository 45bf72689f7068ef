/*
 * Lays out the folders in which tv2runs works against shell scripts standing in for its drivers,
 * benchmark programs and tv2transfers, and reads back what those scripts logged. SetUp builds the
 * shared side and private_make adds the private one; the scripts have the paths of their logs
 * spelled into them when written, so folder.root must already name the test's run root by then. A
 * test steers the scripts through small mode files written before runs(), then compares the logs
 * with the step order in runs/order.txt. The hanging modes all tell their pid in one hung.pid, so
 * a test can follow one hung process at a time.
 */
#include "runs_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#ifndef TOOLS_FAKE_CLOCK
#error "TOOLS_FAKE_CLOCK must give the fake clock's path"
#endif
#ifndef TV2RUNS_PROGRAM
#error "TV2RUNS_PROGRAM must give tv2runs's path"
#endif

void RunsFolderTest::SetUp() {
  RunFolderTest::SetUp();
  // A failed ASSERT in RunFolderTest::SetUp returns from that function alone; without this check
  // the layout would go on with a root that may not exist.
  if (HasFatalFailure()) return;
  // Keeps the folder as RunFolderTest made it, before root moves one level down. private_dir() and
  // TearDown depend on this copy, so it has to come before the next assignment.
  base_ = folder;
  folder.root = base_.root + "/run";
  // create_directory makes a single level and returns false for a folder that is already there, so
  // <base>/run must exist at this point and <base>/run/run must not.
  ASSERT_TRUE(std::filesystem::create_directory(folder.root + "/run"));
  for (const auto& [program, dir] : {std::pair{"seq", "seq"}, {"tm1", "vorna2tm1"}, {"tm2", "vorna2tm2"}})
    ASSERT_TRUE(fake_program(folder.root, "shared", program, dir));
  for (const char* variant : {"tm2", "tm1"}) ASSERT_TRUE(fake_driver(folder.root + "/run", variant, variant));
  ASSERT_TRUE(fake_transfers(folder.root + "/run"));
  ASSERT_TRUE(report_folder_write(folder, "geninput.txt", "1000\n"));
  ASSERT_TRUE(report_folder_write(folder, "gencount.txt", "4\n"));
}

void RunsFolderTest::TearDown() {
  // Puts back the root that RunFolderTest::SetUp chose, so that its TearDown works on the whole
  // test folder and not on the run root inside it.
  folder = base_;
  RunFolderTest::TearDown();
}

// The script logs its tag first and then counts: "call" is its place among the calls of all
// drivers, "mine" its place among those with the same tag. After the log "tm2", "private tm1",
// "tm2", the last has call 3 and mine 2, so a fail.tm2 holding 2 makes it exit 1 after writing
// "1000 3 7". grep -x matches whole lines, which keeps "private tm2" out of the count for "tm2". A
// missing mode file reads as empty and never equals mine, which is at least 1. The results line
// must stay equal to member(call).
bool RunsFolderTest::fake_driver(const std::string& dir, const std::string& tag, const std::string& variant) const {
  // The checks run in a fixed order: none and bad exit before the good results file is written,
  // fail after it, and cut empties that file before hanging. The pid is written to a temporary
  // name and moved, so whoever waits for hung.pid never reads it half written, and exec makes the
  // sleep keep the pid that was told.
  const std::string log = folder.root + "/log";
  // It runs in a round folder of the series: what the test tells it lies beside the driver.
  return script_write(dir + "/tv2" + variant,
                      "here=$(dirname \"$0\")\n"
                      "echo '" +
                          tag + "' >> " + log +
                          "\n"
                          "call=$(wc -l < " +
                          log +
                          ")\n"
                          "mine=$(grep -cx '" +
                          tag + "' " + log +
                          ")\n"
                          "echo \"table of " +
                          tag +
                          ", call $call\"\n"
                          "[ \"$(cat \"$here\"/none." +
                          variant +
                          " 2>/dev/null)\" = \"$mine\" ] && exit 1\n"
                          "[ \"$(cat \"$here\"/bad." +
                          variant + " 2>/dev/null)\" = \"$mine\" ] && { echo 1000 x > rv2" + variant +
                          ".txt; exit 1; }\n"
                          "printf '1000 %s 7\\n\\n' $call > rv2" +
                          variant +
                          ".txt\n"
                          "[ \"$(cat \"$here\"/fail." +
                          variant +
                          " 2>/dev/null)\" = \"$mine\" ] && exit 1\n"
                          "[ \"$(cat \"$here\"/cut." +
                          variant + " 2>/dev/null)\" = \"$mine\" ] && : > rv2" + variant +
                          ".txt\n"
                          "if [ \"$(cat \"$here\"/hang." +
                          variant + " 2>/dev/null)\" = \"$mine\" ] || [ \"$(cat \"$here\"/cut." + variant +
                          " 2>/dev/null)\" = \"$mine\" ]; then\n"
                          "  echo $$ > " +
                          folder.root + "/hung.pid.tmp && mv " + folder.root + "/hung.pid.tmp " + folder.root +
                          "/hung.pid\n"
                          "  exec sleep 30\n"
                          "fi\n"
                          "[ -f " +
                          folder.root + "/slow ] && sleep \"$(cat " + folder.root +
                          "/slow)\"\n"
                          "exit 0\n");
}

// The spread rate is 500 + (round * 379) % 1000, because the shell takes * and % from left to
// right: round 1 gives 879, round 2 gives 1258, round 3 gives 637, so it stays within 500 to 1499.
// With the lists "1000" and "2 4", a spread file holding 4, and call 1 in round 1, the line is
// "1000 1 1000 879". The working folder's name must be a plain number, or the arithmetic fails.
bool RunsFolderTest::listing_driver(const std::string& dir, const std::string& tag, const std::string& variant) const {
  const std::string log = folder.root + "/log", results = "rv2" + variant + ".txt";
  // The results file is emptied first since the lines are appended to it, and the last echo adds
  // the blank line that also ends fake_driver's table. Without gencount.txt a line holds just the
  // iteration count and the call.
  return script_write(dir + "/tv2" + variant,
                      "here=$(dirname \"$0\")\n"
                      "echo '" +
                          tag + "' >> " + log + "\n" + "call=$(wc -l < " + log + ")\n" + ": > " + results + "\n" +
                          "for n in $(cat geninput.txt); do\n"
                          "  line=\"$n $call\"\n"
                          "  for t in $(cat gencount.txt 2>/dev/null); do\n"
                          "    r=1000\n"
                          "    grep -qx \"$t\" \"$here/spread." +
                          variant + "\" 2>/dev/null && r=$((500 + $(basename \"$PWD\") * 379 % 1000))\n" +
                          "    line=\"$line $r\"\n"
                          "  done\n"
                          "  echo \"$line\" >> " +
                          results + "\n" +
                          "done\n"
                          "echo >> " +
                          results + "\n");
}

// The empty loop over the arguments leaves the last one in "file", which is where the matrix goes
// whatever options precede it. The call is logged before the mode is looked at, so failed and hung
// calls are in transfers.log too. A mode that matches no case, or no mode file, falls through to
// the matrix.
bool RunsFolderTest::fake_transfers(const std::string& dir) const {
  const std::string logs = folder.root;
  return script_write(dir + "/tv2transfers", "echo \"transfers $*\" >> " + logs +
                                                 "/transfers.log\n"
                                                 "for file; do :; done\n"
                                                 "mode=$(cat " +
                                                 logs +
                                                 "/transfers.mode 2>/dev/null)\n"
                                                 "if [ \"$mode\" = pair-fail ] && [ \"$1\" = --cpus ]; then\n"
                                                 "  echo 'tv2transfers: cannot pin' >&2; exit 1\n"
                                                 "fi\n"
                                                 "case \"$mode\" in\n"
                                                 "  unmeasured) printf 'tv2 transfers 1\\nunmeasured only one CPU is "
                                                 "usable\\n' > \"$file\"; exit 3;;\n"
                                                 "  fail) echo 'tv2transfers: cannot write it' >&2; exit 1;;\n"
                                                 "  hang) echo $$ > " +
                                                 logs + "/hung.pid.tmp && mv " + logs + "/hung.pid.tmp " + logs +
                                                 "/hung.pid\n"
                                                 "        exec sleep 20;;\n"
                                                 "esac\n"
                                                 "printf 'tv2 transfers 1\\nround-trips 10\\ncpus 0 1\\n0 - "
                                                 "45.0\\n1 46.0 -\\n' > \"$file\"\n"
                                                 "echo \"line transfers: 2 ordered pairs of 2 CPUs, in $file\"\n");
}

// The arguments choose the role: two with a nonzero second is a ceiling process, three is a traced
// call whose third is the trace file, and anything else is logged as a start-up run. For a traced
// call, trace.mode is split at its first colon: "fail:shared tm2 4 250" gives how=fail if the rest
// equals this program's state, name and first two arguments, and otherwise how stays empty and a
// good trace is written.
bool RunsFolderTest::fake_program(const std::string& runs_root, const std::string& state, const std::string& program,
                                  const std::string& dir) const {
  // The logs go to the run root even when runs_root is the private tree, so both states share the
  // same files and the state word in each line tells them apart.
  const std::string logs = folder.root, clock = TOOLS_FAKE_CLOCK;
  // The result is not checked because create_directories also returns false when the folder
  // already exists.
  std::filesystem::create_directories(runs_root + "/" + dir);
  // The 0.1 s sleep between "start" and "end" gives the other processes of a measurement time to
  // start, which the test of simultaneous runs relies on. A ceiling process that fails or hangs
  // leaves a "start" without an "end".
  return script_write(
      runs_root + "/" + dir + "/dry",
      // `dry 1 0` is a start-up run; `dry 1 P` a process of the ceiling, which logs its start
      // and end and can be told to fail or hang by ceiling.mode.
      "if [ $# -eq 2 ] && [ \"$2\" != 0 ]; then\n"
      "  echo \"start " +
          state + " " + program + " $* $$\" >> " + logs +
          "/ceiling.log\n"
          "  case \"$(cat " +
          logs +
          "/ceiling.mode 2>/dev/null)\" in\n"
          "    fail) exit 3;;\n"
          "    hang) echo $$ > " +
          logs + "/hung.pid.tmp && mv " + logs + "/hung.pid.tmp " + logs +
          "/hung.pid\n"
          "          exec sleep 20;;\n"
          "  esac\n"
          "  sleep 0.1\n"
          "  echo \"end " +
          state + " " + program + " $* $$\" >> " + logs +
          "/ceiling.log\n"
          "  exit 0\n"
          "fi\n"
          "if [ $# -ne 3 ]; then echo \"" +
          state + " " + program + " $*\" >> " + logs +
          "/startup.log; exit 0; fi\n"
          "echo \"" +
          state + " " + program + " $1 $2 ${3##*/}\" >> " + logs +
          "/traced.log\n"
          "mode=$(cat " +
          logs +
          "/trace.mode 2>/dev/null)\n"
          "how=''\n"
          "[ \"${mode#*:}\" = \"" +
          state + " " + program +
          " $1 $2\" ] && how=${mode%%:*}\n"
          "[ \"$how\" = fail ] && exit 3\n"
          "[ \"$how\" = none ] && exit 0\n"
          "if [ \"$how\" = hang ]; then\n"
          "  echo $$ > " +
          logs + "/hung.pid.tmp && mv " + logs + "/hung.pid.tmp " + logs +
          "/hung.pid\n"
          "  exec sleep 20\n"
          "fi\n"
          "b=$(" +
          clock +
          ")\n"
          "e=$(" +
          clock +
          ")\n"
          "case \"$how\" in\n"
          "  bad) printf 'tv2 trace 1\\nrecords 3\\n0 -1 %s %s 0 0 0\\n' $b $e > \"$3\";;\n"
          "  early) printf 'tv2 trace 1\\nrecords 1\\n0 -1 1 %s 0 0 0\\n' $e > \"$3\";;\n"
          "  command) printf 'tv2 trace 1\\ncommand x\\nrecords 1\\n0 -1 %s %s 0 0 0\\n' $b $e > \"$3\";;\n"
          "  *) printf 'tv2 trace 1\\nrecords 2\\n0 -1 %s %s 1001 5 6\\n1 0 %s %s 1002 7 8\\n' "
          "$b $e $b $e > \"$3\";;\n"
          "esac\n"
          "exit 0\n");
}

// Can be called once per test: create_directories returns false for a folder that exists, which
// fails the assertion. A failure here ends this function but not the test that called it. The
// lists are written exactly as passed, so the caller supplies the newline.
void RunsFolderTest::private_make(const std::string& iterations, const std::string& threads) {
  const std::string root = base_.root + "/run-private";
  ASSERT_TRUE(std::filesystem::create_directories(private_dir()));
  for (const auto& [program, dir] : {std::pair{"seq", "seq"}, {"tm1", "vorna2tm1"}, {"tm2", "vorna2tm2"}})
    ASSERT_TRUE(fake_program(root, "private", program, dir));
  for (const char* variant : {"tm2", "tm1"})
    ASSERT_TRUE(fake_driver(private_dir(), std::string("private ") + variant, variant));
  for (const auto& [name, list] : {std::pair{"geninput.txt", iterations}, {"gencount.txt", threads}}) {
    std::ofstream file(private_dir() + "/" + name);
    file << list;
    ASSERT_TRUE(file.good());
  }
}

// Meaningful once a script has begun to hang; the pid is then that of the sleep which replaced the
// script's shell.
pid_t RunsFolderTest::hung_pid() const { return file_pid(folder.root + "/hung.pid"); }

ToolRun RunsFolderTest::runs(const std::vector<std::string>& args) { return tool_run(folder, TV2RUNS_PROGRAM, args); }

std::string RunsFolderTest::text(const std::string& name) { return file_text(report_folder_path(folder, name)); }

std::vector<std::string> RunsFolderTest::log() const { return text_lines(file_text(folder.root + "/log")); }
std::vector<std::string> RunsFolderTest::traced_log() const {
  return text_lines(file_text(folder.root + "/traced.log"));
}
std::vector<std::string> RunsFolderTest::ceiling_log() const {
  return text_lines(file_text(folder.root + "/ceiling.log"));
}
std::vector<std::string> RunsFolderTest::transfers_log() const {
  return text_lines(file_text(folder.root + "/transfers.log"));
}
std::vector<std::string> RunsFolderTest::startup_log() const {
  return text_lines(file_text(folder.root + "/startup.log"));
}

std::vector<std::string> RunsFolderTest::names_in(const std::string& dir) const {
  std::vector<std::string> names;
  std::error_code error;
  // With the error code, opening a missing folder yields an empty range instead of throwing, so
  // the result is empty.
  for (const auto& entry : std::filesystem::directory_iterator(report_folder_path(folder, dir), error))
    names.push_back(entry.path().filename());
  // Directory iteration has no specified order, so the names are sorted to be comparable with a
  // fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> RunsFolderTest::lines_starting(const std::string& text,
                                                        const std::vector<std::string>& prefixes) {
  std::vector<std::string> seen;
  for (const std::string& line : text_lines(text))
    for (const std::string& prefix : prefixes)
      if (line.rfind(prefix, 0) == 0) {
        seen.push_back(line);
        // A line that matches several prefixes is taken once.
        break;
      }
  return seen;
}

// Reads the file anew at each call, so it reflects the series as far as tv2runs has written it.
std::vector<std::vector<std::string>> RunsFolderTest::orders() {
  std::vector<std::vector<std::string>> rounds;
  for (const std::string& line : text_lines(text("runs/order.txt"))) {
    // The expected number follows from the rounds read so far, so other lines are skipped, and
    // after a gap in the numbering no later round is taken.
    const std::string prefix = "round " + std::to_string(rounds.size() + 1) + ": ";
    if (line.rfind(prefix, 0) != 0) continue;
    std::vector<std::string> steps;
    // In "round 1: tm2, ceiling" the steps start at 9; the comma at 12 gives "tm2" and moves on to
    // 14, where no comma is left, so the end, 21, closes "ceiling" and 23 ends the loop.
    for (size_t at = prefix.size(); at <= line.size();) {
      size_t comma = line.find(", ", at);
      if (comma == std::string::npos) comma = line.size();
      steps.push_back(line.substr(at, comma - at));
      at = comma + 2;
    }
    rounds.push_back(steps);
  }
  return rounds;
}

// Equals log() when the rounds ran to their end, because the drivers' tags are spelled like the
// steps; a series stopped within a round logs fewer calls.
std::vector<std::string> RunsFolderTest::ordered_log() {
  std::vector<std::string> calls;
  for (const std::vector<std::string>& round : orders())
    for (const std::string& step : round)
      if (step != "ceiling") calls.push_back(step);
  return calls;
}

// With rounds "tm2, ceiling, tm1" and "tm1, tm2", the step "tm2" in round 2 is call 4. That is the
// number the fake driver writes into its results, so it can be passed to member(). The ceiling is
// skipped before the comparison, so asking for it gives 0.
int RunsFolderTest::call_of(const std::string& step, int round) {
  int call = 0;
  std::vector<std::vector<std::string>> rounds = orders();
  for (int r = 0; r < static_cast<int>(rounds.size()); ++r)
    for (const std::string& each : rounds[static_cast<size_t>(r)]) {
      if (each == "ceiling") continue;
      ++call;
      if (r + 1 == round && each == step) return call;
    }
  return 0;
}

std::vector<std::string> RunsFolderTest::lines_untimed(const std::string& text,
                                                       const std::vector<std::string>& prefixes) {
  std::vector<std::string> lines = lines_starting(text, prefixes);
  for (std::string& line : lines)
    if (line.rfind("round ", 0) == 0) {
      // Finds the space before "open", so adding the length of " open" keeps that word and cuts
      // from the comma on. A round line without this text stays whole.
      const size_t times = line.find(" open, ");
      if (times != std::string::npos) line.resize(times + std::string(" open").size());
    }
  return lines;
}
