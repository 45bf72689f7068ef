// The machine's ceiling for the private state, measured in the rounds of the series: for each
// pass of the private series and each thread count T up to the cores the series may use, T
// separate processes of the private sequential program with the pass's iterations per thread,
// started together and timed until the last one ended; past the cores, T = cores, the ceiling
// of every cell with more threads than cores. They share nothing, not even an address space,
// so their rate is what the machine itself gives at T busy cores (on a shared host each core
// runs slower the more of them are busy), against which the twin's runtimes are held. Each
// round's measurements are kept in runs/private/ceiling.<round>.txt (ceiling_file.h).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ceiling_file.h"
#include "runs_state.h"

// One round's measurements, from the state's folder, under a heading with a table of their
// rates on out (none when it is null; runs, the planned end, is left out when 0), each past limit_s seconds (when not
// 0) stopped as failed; kept in the state's keep_dir as round `run`. A failed measurement is kept as 0 and the rest go
// on. After a stop signal nothing more starts and what finished is kept. False with *error naming every failure; *lost
// is set when tv2runs could not come back to its own folder.
bool runs_ceiling_round(const RunsState& state, const std::vector<CeilingRun>& plan, int cores, int run, int runs,
                        int limit_s, std::FILE* out, bool* lost, std::string* error);
