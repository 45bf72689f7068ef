// The lists a series runs with, as the copies kept with its members hold them: what the traced
// runs and the ceiling follow, so that they belong to the series.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The counts of one list as the driver reads them; a missing list holds none when it may be
// missing. False with *error when it cannot be opened or read.
bool runs_list_read(const std::string& path, bool may_be_missing, std::vector<int32_t>* counts, std::string* error);

// Copies from's geninput.txt and gencount.txt, those that are there (a link to nothing is, and
// fails), into the folder to; from ""
// is the current folder. False with *error naming the list that could not be read or written.
bool runs_lists_copy(const std::string& from, const std::string& to, std::string* error);

// Reads dir's geninput.txt and gencount.txt as the driver reads them. A missing gencount.txt
// holds no thread count (no parallel runs, as the driver takes it). False with *error when a
// list cannot be opened (geninput.txt) or read.
bool runs_lists_read(const std::string& dir, std::vector<int32_t>* iterations, std::vector<int32_t>* threads,
                     std::string* error);
