// How long the two chunks of a 2-thread run both had a core at once, as far as their records
// tell. A trace keeps only when each chunk began and ended and the CPU time it used, so where
// it waited for a core within its span is unknown; the share assumes the worst, that every wait
// fell while the other chunk ran:
//
//   together = 2 x max(0, overlap of the two spans - the time each waited for a core)
//              / the two chunks' CPU time
//
// On a quiet machine it is 0.99 and more; where the machine gave the chunks their cores by
// turns it is near 0 though the chunks may well have run at once, which the trace cannot show.
#pragma once

#include "trace_file.h"

// Between 0 and 1; 0 unless the run's region thread (the one record with parent -1) started
// exactly two chunks that used some CPU time.
double chunks_together_share(const Trace& trace);
