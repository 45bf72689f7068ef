// Count lists: the text files of iteration counts and thread counts.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

enum CountStatus {
  COUNT_OK,   // *value holds the next count
  COUNT_END,  // the file has no more tokens
  COUNT_BAD,  // *token holds a token that is not a base-10 32-bit integer; the list ends there
};

// Reads the next whitespace-separated count: base 10, an optional '+' or '-',
// leading zeros allowed (never octal), within the int32 range.
CountStatus count_read(std::istream& in, int32_t* value, std::string* token);

// The counts of a whole list up to its end or its first bad token.
struct CountList {
  std::vector<int32_t> counts;
  bool ended_early = false;  // stopped at bad_token rather than at the end of the file
  std::string bad_token;
};
CountList count_list_read(std::istream& in);

// The counts that one pass runs: list order, a count equal to the one just before it skipped.
std::vector<int32_t> count_list_runs(const std::vector<int32_t>& counts);
