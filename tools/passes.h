// The two runtime variants' results, paired pass by pass.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "results_reader.h"

struct VariantResults {
  std::string name;  // "tm1", "tm2"
  std::string path;  // its results file
  bool present = false;
  std::vector<ResultsLine> lines;
};

// One iteration count's pass: line[v] is variant v's results line, or null when
// that variant has none (its file is missing or ends early).
struct Pass {
  int32_t n = 0;
  std::vector<const ResultsLine*> line;
};

// Pairs the i-th line of every present variant. Lines that pair up must hold the
// same n; *error names both when they do not. The pointers point into variants.
bool passes_merge(const std::vector<VariantResults>& variants, std::vector<Pass>* passes,
                  std::string* error);
