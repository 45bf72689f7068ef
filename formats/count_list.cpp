#include "count_list.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr int byte_end = -1;     // the end of the file
constexpr int byte_failed = -2;  // a read error

// The next byte of the file without taking it, or byte_end or byte_failed.
int peek(CountReader* reader) {
  if (reader->at == reader->end) {
    if (reader->error != 0) return byte_failed;
    if (reader->at_eof) return byte_end;
    ssize_t got;
    do {
      got = read(reader->fd, reader->buffer, sizeof reader->buffer);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
      reader->error = errno;
      return byte_failed;
    }
    if (got == 0) {
      reader->at_eof = true;
      return byte_end;
    }
    reader->at = 0;
    reader->end = static_cast<size_t>(got);
  }
  return static_cast<unsigned char>(reader->buffer[reader->at]);
}

// White space as a stream sees it in the C locale: space, \t, \n, \v, \f, \r.
bool is_space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool is_digit(int c) { return c >= '0' && c <= '9'; }

// Keeps a byte of the token, or marks it cut once the kept bytes are full.
void keep(CountToken* token, int c) {
  if (token->length < COUNT_TOKEN_SHOWN)
    token->bytes[token->length++] = static_cast<char>(c);
  else
    token->cut = true;
}

// Takes the rest of a token that ends the list, as far as is needed to keep its start
// and to know whether it is longer.
void take_rest_of_token(CountReader* reader, CountToken* token) {
  for (int c = peek(reader); c >= 0 && !is_space(c) && !token->cut; c = peek(reader)) {
    keep(token, c);
    ++reader->at;
  }
}

}  // namespace

bool count_reader_open(CountReader* reader, const char* path) {
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  count_reader_attach(reader, fd);
  return true;
}

void count_reader_attach(CountReader* reader, int fd) {
  reader->fd = fd;
  reader->at = 0;
  reader->end = 0;
  reader->at_eof = false;
  reader->error = 0;
}

void count_reader_close(CountReader* reader) {
  if (reader->fd >= 0) close(reader->fd);
  reader->fd = -1;
}

CountStatus count_read(CountReader* reader, int32_t* value, CountToken* token) {
  *token = CountToken{};
  int c = peek(reader);
  while (c >= 0 && is_space(c)) {
    ++reader->at;
    c = peek(reader);
  }
  if (c == byte_end) return COUNT_END;
  if (c == byte_failed) return COUNT_ERROR;

  bool negative = false;
  if (c == '+' || c == '-') {
    negative = c == '-';
    keep(token, c);
    ++reader->at;
    c = peek(reader);
  }
  // The magnitude of INT32_MIN is one more than INT32_MAX.
  const int64_t limit = negative ? int64_t{INT32_MAX} + 1 : int64_t{INT32_MAX};
  int64_t magnitude = 0;
  bool digits = false;
  bool beyond = false;
  while (is_digit(c)) {
    digits = true;
    keep(token, c);
    ++reader->at;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > limit) {
      beyond = true;
      magnitude = limit;  // stays bounded however many digits follow
    }
    c = peek(reader);
  }
  if (c == byte_failed) return COUNT_ERROR;
  if (!digits || beyond) {
    take_rest_of_token(reader, token);
    return COUNT_BAD;
  }
  *value = static_cast<int32_t>(negative ? -magnitude : magnitude);
  return COUNT_OK;
}

CountList count_list_read(CountReader* reader) {
  CountList list;
  for (;;) {
    int32_t value = 0;
    CountToken token;
    switch (count_read(reader, &value, &token)) {
      case COUNT_OK: list.counts.push_back(value); break;
      case COUNT_END: return list;
      case COUNT_BAD:
        list.ended_early = true;
        list.bad_token.assign(token.bytes, token.length);
        return list;
      case COUNT_ERROR: list.read_error = reader->error; return list;
    }
  }
}

std::vector<int32_t> count_list_runs(const std::vector<int32_t>& counts) {
  std::vector<int32_t> runs;
  for (int32_t count : counts)
    if (runs.empty() || runs.back() != count) runs.push_back(count);
  return runs;
}
