// The private-state twin's series, kept by tv2runs in runs/private/ with the same files as
// runs/ and read with the same reader, laid beside the shared series pass by pass.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "series_cells.h"

struct PrivateSeries {
  bool present = false;  // runs/private was read and can be laid beside the shared series
  Series series;
  std::vector<SeriesPass> passes;
};

// Reads series_dir/private when it is a folder, for the variants named. Its notes and
// faults go to err; false when it is there but cannot be used (a member missing or
// malformed, or lists other than the shared series'), and the report then goes on
// without it.
bool private_series_read(const std::string& series_dir, const Series& shared, const std::vector<std::string>& names,
                         PrivateSeries* out, std::ostream& err);

// The private pass beside the shared pass at index i of n iterations, or null.
const SeriesPass* private_pass_of(const PrivateSeries& priv, size_t i, int32_t n);

// The rates table of a pass with each private row under its shared one, told apart by a
// State column ("shared", "private"); the columns as speedup_table's, for the variants
// present in either. priv_pass may be null (its rows show "-"). *noisy is set when some
// cell is noisy.
std::string speedup_table_with_private(const SeriesPass& pass, const Series& series, const SeriesPass* priv_pass,
                                       const Series& priv_series, bool* noisy);

// "Private state: 3 runs of each driver, interleaved with the shared ones, from <dir>".
std::string private_series_line(int runs, const std::string& dir);

// Adds the private series' cells, state "private", after the shared ones and numbers them again.
void cells_add_private(const PrivateSeries& priv, std::vector<CellRecord>* cells);
