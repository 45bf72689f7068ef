// A series against the build before a change (tv2runs --against DIR): DIR is another build's run
// folder, laid out as run/ is, whose drivers run in every round of the series too, on the
// series' lists, in the round folders of runs/against/ with DIR's programs linked beside them.
// DIR is only read. Its twin beside it (against_private_dir) runs against the private series.
#pragma once

#include <cstdio>
#include <string>

#include "runs_state.h"

enum AgainstFit {
  AGAINST_FIT,        // it can be run against
  AGAINST_NOT_THERE,  // DIR is missing, not a folder, or this run folder: exit 2
  AGAINST_UNFIT,      // DIR lacks a driver or a program, or holds other lists: exit 1
};

struct AgainstStates {
  RunsState shared;           // DIR's drivers, kept in runs/against/
  bool with_private = false;  // its twin runs against the private series
  RunsState priv;             // then that one, kept in runs/against/private/
};

// Checks DIR from this drivers' folder (run/tv2) before anything runs: its drivers, its
// programs, and its lists against ours; with private_here (this folder's twin can run), its
// twin's the same against our twin's. AGAINST_FIT with *states; otherwise *error is one line
// naming DIR and what is wrong. A twin missing on either side is no fault: *note says once that
// the private state runs against nothing.
AgainstFit runs_against_check(const std::string& dir, bool private_here, AgainstStates* states, std::string* note,
                              std::string* error);

// Makes runs/against/ (and its private/ with the twin) with the lists of the series it runs
// against, copied from runs/ (runs/private/), and their round folders with DIR's programs
// linked. False with *error naming what could not be made.
bool runs_against_start(const AgainstStates& states, std::string* error);

// After the rounds, with a private series that left nothing: runs/against/private/ goes too.
void runs_against_drop_private(AgainstStates* states);
