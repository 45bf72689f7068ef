// Reading a whole file, and writing one so that a failure leaves no half-written file behind.
#pragma once

#include <string>

// Writes text to a new file beside path and renames it onto path, so an earlier file
// at path stays whole until the new one is complete. False with *error naming path.
bool file_write(const std::string& path, const std::string& text, std::string* error);

// The whole text of the file at path. False with *error naming path and the reason.
bool file_read(const std::string& path, std::string* text, std::string* error);
