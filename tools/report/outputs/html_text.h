// Text on the page: everything that is not markup goes through html_text, so a name from the run
// folder or a file (a folder called "<b>", a baseline's machine line) shows as the text it is.
#pragma once

#include <string>

// The text with &, <, >, " and ' written as character references.
std::string html_text(const std::string& text);

// "<tag class="...">text</tag>" with the text escaped; no class attribute for "".
std::string html_element(const char* tag, const std::string& css_class, const std::string& text);
