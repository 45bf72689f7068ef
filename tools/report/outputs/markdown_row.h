// A row of a Markdown table.
#pragma once

#include <string>
#include <vector>

// Appends "| a | b | ... |" and a line end to out.
inline void markdown_row(std::string* out, const std::vector<std::string>& cells) {
  *out += "|";
  for (const std::string& cell : cells) *out += " " + cell + " |";
  *out += "\n";
}
