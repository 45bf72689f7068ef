// A run folder for tv2runs whose drivers and benchmark programs are fakes, laid out two deep
// as a build lays it out, so that the private folder ../../run-private/tv2 lies inside the
// test's own folder:
//
//   <base>/run/seq/dry, vorna2tm1/dry, vorna2tm2/dry     fake programs of the shared state
//   <base>/run/run/                                       the run folder (tv2tm2, tv2tm1, lists)
//   <base>/run-private/...                                the same for the private state, when made
//
// The fake drivers log each call to <base>/run/log ("tm2", "private tm1", ...) and write a
// results file naming the call; a driver exits 1 on the call of its own whose number is in
// fail.<variant>, without writing its results file on the one in none.<variant>, and with
// a malformed one on the one in bad.<variant>; on the one in hang.<variant> it writes its pid
// to <base>/run/hung.pid and waits to be stopped, and on the one in cut.<variant> it does so
// with its results file emptied, as a driver stopped in its first pass leaves it; with
// <base>/run/slow, each call sleeps the seconds it holds before it ends. They run in the
// round folders of the series, and read those files beside themselves. The fake programs log `dry 1 0` to startup.log
// and a traced call ("shared tm2 4 250 <file name>") to traced.log, both in <base>/run, and write a trace with two
// records timed by the monotonic clock. A process of the ceiling (`dry 1 P`, P > 0) logs "start <state> <program> 1 P
// <pid>" to ceiling.log in <base>/run, sleeps 0.1 s and logs "end ..." the same way; <base>/run/ceiling.mode "fail"
// makes it exit 3 at once, "hang" write its pid to <base>/run/hung.pid and sleep 20 s. <base>/run/trace.mode,
// "<how>:<state> <program> <a> <b>", makes that one traced call go wrong: fail (exit 3), none (no trace), bad (a record
// count that does not match), early (a record before the launch), command (a command line already in it), hang (it
// writes its pid to <base>/run/hung.pid and sleeps 20 s, until it is stopped). The fake tv2transfers in the run folder
// logs "transfers <file>" to transfers.log in <base>/run and writes a matrix of CPUs 0 and 1; <base>/run/transfers.mode
// "unmeasured" makes it write a file saying so and exit 3, "fail" exit 1 and write nothing,
// "hang" write its pid to <base>/run/hung.pid and sleep 20 s, "pair-fail" exit 1 when asked for
// a pair (--cpus) only.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "report_folder.h"

class RunsFolderTest : public RunFolderTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The private folder with both drivers, the three programs and the two lists.
  void private_make(const std::string& iterations, const std::string& threads);
  std::string private_dir() const { return base_.root + "/run-private/tv2"; }

  ToolRun runs(const std::vector<std::string>& args);
  // A file of the run folder, by name from it.
  std::string text(const std::string& name);
  std::vector<std::string> log() const;
  std::vector<std::string> traced_log() const;
  std::vector<std::string> startup_log() const;
  std::vector<std::string> ceiling_log() const;
  std::vector<std::string> transfers_log() const;
  // The names in a folder of the run folder, sorted; empty when it is missing.
  std::vector<std::string> names_in(const std::string& dir) const;
  static std::string member(int call) { return "1000 " + std::to_string(call) + " 7\n\n"; }
  // The steps of each round as runs/order.txt keeps them ("tm2", "private tm1", "ceiling").
  std::vector<std::vector<std::string>> orders();
  // The drivers' calls the orders make, as the fake drivers log them: every step but the ceiling.
  std::vector<std::string> ordered_log();
  // The number of the call the step made in the round, counting the drivers' calls from 1; 0
  // when it made none.
  int call_of(const std::string& step, int round);
  // The lines of text that start with one of the prefixes, in order.
  static std::vector<std::string> lines_starting(const std::string& text, const std::vector<std::string>& prefixes);
  // The lines of text that start with one of the prefixes, each "round ..." line without its
  // times (", 3 s spent, about 5 s left"), which the machine's pace sets.
  static std::vector<std::string> lines_untimed(const std::string& text, const std::vector<std::string>& prefixes);
  // The pid a fake driver told in hung.pid when it began to hang.
  pid_t hung_pid() const;

  bool fake_driver(const std::string& dir, const std::string& tag, const std::string& variant) const;
  // A fake driver that logs its call as fake_driver does and reads the lists of its working
  // folder as the driver does (no count repeated side by side): a results line per iteration
  // count, the call as its sequential rate and 1000 for each thread count, but for a count
  // listed in spread.<variant> beside it, which gets 500 + 379 x its round (its folder's name) mod 1000, spread about
  // 1000.
  bool listing_driver(const std::string& dir, const std::string& tag, const std::string& variant) const;
  bool fake_transfers(const std::string& dir) const;
  bool fake_program(const std::string& runs_root, const std::string& state, const std::string& program,
                    const std::string& dir) const;

  ReportFolder base_;  // the test's own folder; folder.root is base_.root + "/run"
};
