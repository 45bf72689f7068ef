/*
 * Loads a file whole, then lets the caller's function judge it line by line, stopping at the first
 * fault.
 */
#include "line_file.h"

#include "whole_file.h"

#include <sstream>

bool line_file_read(const std::string& path, const std::function<std::string(const std::string&)>& fault_of,
                    std::string* error) {
  std::string whole;
  if (!file_read(path, &whole, error)) return false;
  std::istringstream in(whole);
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    ++number;
    // The line was counted before this test, so numbers in messages match the file even after
    // blank lines.
    if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
    std::string fault = fault_of(text);
    if (!fault.empty()) {
      *error = path + ":" + std::to_string(number) + ": " + fault;
      return false;
    }
  }
  return true;
}
