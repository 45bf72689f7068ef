// The lists a series runs with, as the copies kept with its members hold them: what the traced
// runs and the ceiling follow, so that they belong to the series.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Reads dir's geninput.txt and gencount.txt as the driver reads them. A missing gencount.txt
// holds no thread count (no parallel runs, as the driver takes it). False with *error when a
// list cannot be opened (geninput.txt) or read.
bool runs_lists_read(const std::string& dir, std::vector<int32_t>* iterations, std::vector<int32_t>* threads,
                     std::string* error);
