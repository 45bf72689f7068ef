/*
 * Moves whole files through string streams held in memory; script_write builds on file_write, and
 * file_lines splits what file_read returns.
 */
#include "text_file.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

std::optional<std::string> file_read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool file_write(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing flushes the buffer, so a late write error such as a full disk still shows in the state
  // returned below.
  out.close();
  return static_cast<bool>(out);
}

bool script_write(const std::string& path, const std::string& body) {
  return file_write(path, "#!/bin/sh\n" + body) && chmod(path.c_str(), 0755) == 0;
}

std::vector<std::string> text_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // A final newline adds no empty line: "a\n\nb\n" gives "a", "", "b".
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

size_t count_of(const std::string& text, const std::string& part) {
  size_t count = 0;
  // Stepping by one character finds overlaps: "aa" in "aaa" counts 2.
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

std::vector<std::string> file_lines(const std::string& path) { return text_lines(file_read(path).value_or("")); }
