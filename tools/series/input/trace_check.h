// Whether a kept trace can be what the runtime writes, and can be summed into where its cell's
// time goes (time_explained.h): checked as it is read, so that the model only sums.
#pragma once

#include <string>

#include "trace_file.h"

// Whether the records of a trace can be what the runtime writes: ids 0 to records - 1, each
// once; every parent -1 or another record; every record within the run (launch_ns to
// trace_run_end, write_ns where the program gave it, when the trace has them; the clocks are
// never negative) and its CPU time within its wall time. False with *error naming the record and what is wrong.
bool trace_records_check(const Trace& trace, std::string* error);

// A parallel program's traced run: a run kept by tv2runs, with time between launch and exit,
// one region thread (the one record with parent -1) and records that pass trace_records_check,
// whose chunks' times add up within 2^63 ns. False with *error saying why.
bool traced_run_check(const Trace& trace, std::string* error);

// The sequential program's traced run: one record, its main loop, that passes
// trace_records_check. False with *error saying why.
bool seq_run_check(const Trace& trace, std::string* error);
