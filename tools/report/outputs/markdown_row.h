// A row of a Markdown table, and a whole table.
#pragma once

#include <string>
#include <vector>

#include "text_table.h"

// Appends "| a | b | ... |" and a line end to out.
inline void markdown_row(std::string* out, const std::vector<std::string>& cells) {
  *out += "|";
  for (const std::string& cell : cells) *out += " " + cell + " |";
  *out += "\n";
}

// The header, the alignment row ("---" or "---:") and every row.
inline std::string markdown_table(const TextTable& table) {
  std::string out;
  markdown_row(&out, table.header);
  std::vector<std::string> align;
  for (bool left : table.left) align.push_back(left ? "---" : "---:");
  markdown_row(&out, align);
  for (const std::vector<std::string>& row : table.rows) markdown_row(&out, row);
  return out;
}
