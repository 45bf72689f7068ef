// What names a cell, in the series and in an export alike: its state, variant and pass, and
// which run of the pass; a list that repeats a count tells its cells apart by their order.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "run_names.h"

struct CellKey {
  std::string variant;
  std::string state = state_shared;
  int32_t n = 0;
  bool seq = false;
  int32_t threads = 0;  // when not seq
  int occurrence = 0;   // cells of the same key before it
};

// Sets each key's occurrence from the order of the keys.
void cell_keys_number(const std::vector<CellKey*>& keys);

// Same variant, state, n, threads and occurrence.
bool cell_keys_match(const CellKey& a, const CellKey& b);

// Numbered keys by what cell_keys_match compares, each with its place in a list, so that a
// cell's match is found in log time however many cells a series has.
using CellIndex = std::map<std::tuple<std::string, std::string, int32_t, bool, int32_t, int>, size_t>;
CellIndex cell_index_make(const std::vector<const CellKey*>& keys);
// The place of the indexed key that matches key, or -1.
int cell_index_find(const CellIndex& index, const CellKey& key);
