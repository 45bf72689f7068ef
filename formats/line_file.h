// The small files of one figure per line (runs/startup.txt, runs/looks.txt), read alike.
#pragma once

#include <functional>
#include <string>

// Reads the file at path and hands each line that is not blank to fault_of, which gives ""
// or what is wrong with it. False with *error naming the file, or the file and line and the
// first fault.
bool line_file_read(const std::string& path, const std::function<std::string(const std::string&)>& fault_of,
                    std::string* error);
