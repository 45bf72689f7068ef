/*
 * Cuts text at a separator: n separators give n + 1 parts, so empty text yields one empty part.
 */
#include "text_split.h"

std::vector<std::string> text_split(const std::string& text, char at) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t end = text.find(at, start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}
