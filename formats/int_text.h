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
