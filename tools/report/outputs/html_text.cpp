/*
 * Turns plain text into markup, one character at a time, so the & of a reference just written is
 * not escaped again.
 */
#include "html_text.h"

std::string html_text(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  return out;
}

// Class and text are escaped but tag is written as it stands, so it must be a plain tag name.
std::string html_element(const char* tag, const std::string& css_class, const std::string& text) {
  std::string open = std::string("<") + tag;
  if (!css_class.empty()) open += " class=\"" + html_text(css_class) + "\"";
  return open + ">" + html_text(text) + "</" + tag + ">";
}
