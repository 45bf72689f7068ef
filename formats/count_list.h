// Count lists: the text files of iteration counts and thread counts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A list file read through a descriptor of its own and a fixed buffer: reading never
// allocates, and a read error is told apart from the end of the file.
struct CountReader {
  int fd = -1;
  char buffer[4096];
  size_t at = 0;
  size_t end = 0;
  bool at_eof = false;
  int error = 0;  // errno of a failed read; the reader stays failed
};

// Opens path for reading, close-on-exec, so no program started meanwhile inherits it.
// False, with errno set, when it cannot be opened.
bool count_reader_open(CountReader* reader, const char* path);
// Reads from fd instead, which the reader then owns.
void count_reader_attach(CountReader* reader, int fd);
void count_reader_close(CountReader* reader);

enum { COUNT_TOKEN_SHOWN = 40 };  // bytes kept of a token that ends a list

// The start of a token that ends a list.
struct CountToken {
  char bytes[COUNT_TOKEN_SHOWN];
  size_t length = 0;
  bool cut = false;  // the token is longer than the bytes kept
};

enum CountStatus {
  COUNT_OK,     // *value holds the next count
  COUNT_END,    // the file has no more tokens
  COUNT_BAD,    // the list ends at *token
  COUNT_ERROR,  // the file cannot be read; reader->error says why
};

// Reads the next count as a stream reads an int: white space skipped, an optional '+' or
// '-', base-10 digits (leading zeros are not octal). The count ends at the first byte that
// is not a digit, and the next read starts there: "20x" yields 20, then the list ends at
// "x". No digits at all, or digits beyond the int32 range, end the list at once; *token
// then holds the token from where the read started up to white space.
CountStatus count_read(CountReader* reader, int32_t* value, CountToken* token);

// The counts of a whole list up to its end, its first bad token or a read error.
struct CountList {
  std::vector<int32_t> counts;
  bool ended_early = false;  // stopped at bad_token rather than at the end of the file
  std::string bad_token;     // its first COUNT_TOKEN_SHOWN bytes
  int read_error = 0;        // errno of a read that failed, else 0
};
CountList count_list_read(CountReader* reader);

// The counts that one pass runs: list order, a count equal to the one just before it skipped.
std::vector<int32_t> count_list_runs(const std::vector<int32_t>& counts);
