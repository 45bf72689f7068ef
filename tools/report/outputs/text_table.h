// A table as text, cell by cell, before it is laid out: the Markdown report and the page render
// the same table from it, so that both show the same figures.
#pragma once

#include <string>
#include <vector>

struct TextTable {
  std::vector<std::string> header;
  std::vector<bool> left;  // per column: text aligned left; else a figure, aligned right
  std::vector<std::vector<std::string>> rows;
};

// Adds a column to the header.
inline void table_column(TextTable* table, const std::string& name, bool left) {
  table->header.push_back(name);
  table->left.push_back(left);
}
