// A decimal integer that is the whole of a text: no sign but '-', no space, nothing after.
// The results files, the series' file names, the start-up file and the tools' arguments all
// take their numbers so.
#pragma once

#include <charconv>
#include <string_view>

template <typename Int>
bool int_text_parse(std::string_view text, Int* value) {
  const char* last = text.data() + text.size();
  auto [end, ec] = std::from_chars(text.data(), last, *value, 10);
  return !text.empty() && ec == std::errc() && end == last;
}

// The same for a figure of a file the tools write themselves: digits only, and no leading zero
// but in "0" itself, so that a number has one spelling.
template <typename Int>
bool int_text_parse_plain(std::string_view text, Int* value) {
  if (text.empty() || text[0] < '0' || text[0] > '9' || (text[0] == '0' && text.size() > 1)) return false;
  return int_text_parse(text, value);
}
