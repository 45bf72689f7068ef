// Bytes of a file as a message shows them, so that nothing of the file reaches a terminal raw.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr size_t shown_text_limit = 40;  // bytes of a token a message shows

// Printable ASCII and the space as they are; every other byte, the double quote and the
// backslash as \xNN. At most limit bytes of text, then "..." when there is more.
std::string text_shown(std::string_view text, size_t limit = shown_text_limit);

// The same between single quotes, as messages quote a token: 'x'.
std::string text_quoted(std::string_view text, size_t limit = shown_text_limit);
