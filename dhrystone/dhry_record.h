// The benchmark's record type and the whole-record operations on it.
#pragma once

#include <cstdint>
#include <cstring>

#include "dhry_access.h"

inline constexpr int dhry_text_size = 31;  // the benchmark's texts: up to 30 characters and a terminator
inline constexpr int dhry_text_words = 4;  // a record's text held in whole words, 32 bytes

struct Record {
  Record* PtrComp;
  int32_t Discr;
  int32_t EnumComp;
  int32_t IntComp;
  // The 31-character text, kept as words so that a record copy moves four aligned words
  // with atomic word accesses; the 32nd byte is always 0.
  uint64_t StringComp[dhry_text_words];
};

// The benchmark's structure assignment *to = *from, field by field and word by word.
inline void record_copy(Record& to, Record& from) {
  shared_store(to.PtrComp, shared_load(from.PtrComp));
  shared_store(to.Discr, shared_load(from.Discr));
  shared_store(to.EnumComp, shared_load(from.EnumComp));
  shared_store(to.IntComp, shared_load(from.IntComp));
  for (int i = 0; i < dhry_text_words; ++i) {
    shared_store(to.StringComp[i], shared_load(from.StringComp[i]));
  }
}

// Stores the first 30 characters of text, terminated, as the record's text.
inline void record_text_store(Record& record, const char* text) {
  uint64_t words[dhry_text_words] = {};
  std::memcpy(words, text, strnlen(text, dhry_text_size - 1));
  for (int i = 0; i < dhry_text_words; ++i) {
    shared_store(record.StringComp[i], words[i]);
  }
}

// Reads the record's text into out as a terminated string.
inline void record_text_load(Record& record, char (&out)[dhry_text_words * 8]) {
  uint64_t words[dhry_text_words];
  for (int i = 0; i < dhry_text_words; ++i) {
    words[i] = shared_load(record.StringComp[i]);
  }
  std::memcpy(out, words, sizeof out);
  out[dhry_text_size - 1] = '\0';
}
