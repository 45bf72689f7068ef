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
// a malformed one on the one in bad.<variant>; on the
// one in hang.<variant> it writes its pid to <base>/run/hung.pid and waits to be stopped, and
// on the one in cut.<variant> it does so with its results file emptied, as a driver stopped
// in its first pass leaves it; with <base>/run/slow, each
// call sleeps the seconds it holds before it ends. The fake programs log `dry 1 0` to startup.log and a traced call
// ("shared tm2 4 250 <file name>") to traced.log, both in <base>/run, and write a trace with two records timed by the
// monotonic clock. A process of the ceiling (`dry 1 P`, P > 0) logs "start <state> <program> 1 P <pid>" to ceiling.log
// in <base>/run, sleeps 0.1 s and logs "end ..." the same way; <base>/run/ceiling.mode "fail" makes it exit 3 at once,
// "hang" write its pid to <base>/run/hung.pid and sleep 20 s. <base>/run/trace.mode, "<how>:<state> <program> <a> <b>",
// makes that one traced call go wrong: fail (exit 3), none (no trace), bad (a record count that does not match), early
// (a record before the launch), command (a command line already in it), hang (it writes its pid to <base>/run/hung.pid
// and sleeps 20 s, until it is stopped).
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
  // The names in a folder of the run folder, sorted; empty when it is missing.
  std::vector<std::string> names_in(const std::string& dir) const;
  static std::string member(int call) { return "1000 " + std::to_string(call) + " 7\n\n"; }
  // The lines of text that start with one of the prefixes, in order.
  static std::vector<std::string> lines_starting(const std::string& text, const std::vector<std::string>& prefixes);
  // The pid a fake driver told in hung.pid when it began to hang.
  pid_t hung_pid() const;

  bool fake_driver(const std::string& dir, const std::string& tag, const std::string& variant) const;
  bool fake_program(const std::string& runs_root, const std::string& state, const std::string& program,
                    const std::string& dir) const;

  ReportFolder base_;  // the test's own folder; folder.root is base_.root + "/run"
};
