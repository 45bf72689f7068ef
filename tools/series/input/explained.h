// Where the time of a cell's traced runs went, as figures: computed by the model from the
// traces (time_explained.h), read back from a baseline by the input.
#pragma once

struct Explained {
  int rounds = 0;
  double busy_cores = 0;
  bool has_work = false;  // work and speedup: a sequential trace and iterations on both sides
  double work_per_iteration = 0;
  double speedup = 0;
  double no_chunk_share = 0;  // of the wall time: the three below together
  double before_share = 0;
  double between_share = 0;
  double after_share = 0;
  double waiting_share = 0;  // of chunk wall time: (chunk wall - chunk CPU) / chunk wall
  double cores_used = 0;     // median over the runs
  double mean_chunk_ns = 0;
  bool short_chunks = false;  // mean_chunk_ns under short_chunk_ns
};
