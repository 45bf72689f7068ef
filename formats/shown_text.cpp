/*
 * Turns bytes of a file into plain ASCII for messages; quoting puts single quotes around the same
 * escaping but leaves double quotes bare.
 */
#include "shown_text.h"

#include <cstdio>

std::string text_shown(std::string_view text, size_t limit, bool keep_double_quote) {
  std::string shown;
  for (size_t i = 0; i < text.size() && i < limit; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= ' ' && c < 0x7f && (c != '"' || keep_double_quote) && c != '\\') {
      shown += static_cast<char>(c);
    } else {
      // Room for the backslash, x, two digits and the null: a newline becomes \x0A.
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02X", c);
      shown += escape;
    }
  }
  if (text.size() > limit) shown += "...";
  return shown;
}

std::string text_quoted(std::string_view text, size_t limit) {
  std::string quoted(1, '\'');
  quoted += text_shown(text, limit, true);
  quoted += '\'';
  return quoted;
}
