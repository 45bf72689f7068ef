// Fresh copies of program files, written one after the other into a new folder, for
// programs that are timed side by side: how a program file was written moves its start-up
// by as much as the runtimes differ (the linker's own output started 0.1 ms later than a
// fresh copy of the same bytes here, and a copy kept for an hour had drifted as far), so
// only files written alike compare.
#pragma once

#include <string>
#include <vector>

struct FreshCopies {
  std::string folder;              // the new folder, "" when none was made
  std::vector<std::string> paths;  // the copy of each program, in the order given: <folder>/<k>/<its name>
};

// Copies every program; false with *error naming the program or the folder at fault, with
// nothing left behind. Each copy keeps its file's name, so that its process is named alike.
bool fresh_copies_make(const std::vector<std::string>& programs, FreshCopies* copies, std::string* error);

// Removes the folder and every copy in it.
void fresh_copies_remove(FreshCopies* copies);
