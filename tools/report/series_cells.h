// A series arranged by cell: for every pass, each variant's sequential run and parallel
// runs, each with its rates over the K runs of the series.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "run_names.h"
#include "series_reader.h"
#include "time_explained.h"

struct VariantPass {
  bool has = false;                       // some run of the variant reached this pass
  std::vector<int64_t> seq;               // the sequential rate of every run that reached it
  std::vector<std::vector<int64_t>> par;  // [parallel run][series run]
};

struct SeriesPass {
  int32_t n = 0;
  std::vector<VariantPass> variants;  // in the series' order
};

// The i-th lines of all members make pass i; they must hold the same n, else *error names
// two lines that differ. A member that ended early has no line for the later passes.
bool series_passes(const Series& series, std::vector<SeriesPass>* passes, std::string* error);

// One cell as it is exported and compared against a baseline.
struct CellRecord {
  std::string variant;
  int32_t n = 0;
  bool seq = false;
  int32_t threads = 0;               // when not seq
  int occurrence = 0;                // cells of the same key before it (lists that repeat a count)
  std::vector<int64_t> rates;        // one per run; 0 is a failed run unless n is 0
  std::string state = state_shared;  // state_private: the private-state twin's cell
  bool has_explained = false;        // a parallel cell whose traced runs give where its time goes
  Explained explained;
};

// Every cell of the present variants: pass by pass, variant by variant, seq first.
std::vector<CellRecord> series_cells(const Series& series, const std::vector<SeriesPass>& passes);

// Sets each cell's occurrence from the order of the cells.
void cells_number(std::vector<CellRecord>* cells);

// Same variant, state, n, threads and occurrence.
bool cells_match(const CellRecord& a, const CellRecord& b);

// Numbered cells by what cells_match compares, so that a cell's match is found in log time
// however many cells a series has.
using CellIndex = std::map<std::tuple<std::string, std::string, int32_t, bool, int32_t, int>, const CellRecord*>;
CellIndex cells_index(const std::vector<CellRecord>& cells);
// The indexed cell that matches cell, or nullptr.
const CellRecord* cells_find(const CellIndex& index, const CellRecord& cell);

// "tm1 5000000 iterations seq" or "... 8 threads"; "tm1 private ..." for the private state.
std::string cell_name(const CellRecord& cell);

// The variant as the tables name it: "tm1", or "tm1 private" for the private state.
std::string cell_variant_label(const CellRecord& cell);
