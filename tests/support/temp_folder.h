// Throw-away folders for tests.
#pragma once

#include <string>

// A new, empty folder $TMPDIR/<name>-XXXXXX (or under /tmp), its path; empty on failure.
std::string temp_folder_make(const std::string& name);

// Removes the folder and everything in it; an empty path does nothing.
void temp_folder_remove(const std::string& path);
