// Whole files read and written in one call, for tests.
#pragma once

#include <optional>
#include <string>
#include <vector>

// The bytes of the file; nullopt when it cannot be opened.
std::optional<std::string> file_read(const std::string& path);

// Makes or truncates the file and writes text to it; false when any step failed.
bool file_write(const std::string& path, const std::string& text);

// An executable shell script at path: "#!/bin/sh", then body.
bool script_write(const std::string& path, const std::string& body);

// The lines of text, without their line ends.
std::vector<std::string> text_lines(const std::string& text);

// How many times part stands in text, overlapping ones counted.
size_t count_of(const std::string& text, const std::string& part);

// The lines of a file; none when it is missing.
std::vector<std::string> file_lines(const std::string& path);
