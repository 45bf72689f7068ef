// Bytes of a file as a message shows them, so that nothing of the file reaches a terminal raw.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr size_t shown_text_limit = 40;  // bytes of a token a message shows

// Printable ASCII and the space as they are; every other byte, the backslash and (for text
// that a message puts between double quotes) the double quote as \xNN. At most limit bytes
// of text, then "..." when there is more.
std::string text_shown(std::string_view text, size_t limit = shown_text_limit, bool keep_double_quote = false);

// A token between single quotes, as the tools' messages quote one: 'x'.
std::string text_quoted(std::string_view text, size_t limit = shown_text_limit);
