// A text cut at every separator, as the file names and lines of the run folder are read.
#pragma once

#include <string>
#include <vector>

// The parts of text between the separators, empty ones included: "a..b" at '.' is "a", "", "b".
std::vector<std::string> text_split(const std::string& text, char at);
