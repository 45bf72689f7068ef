// Instructions counted by callgrind for one run of a program: the work a run does, free of
// the machine's noise.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Whether valgrind is on the PATH.
bool valgrind_found();

// The instructions of one run of argv (the program, then its arguments); false with *error
// naming the command when valgrind or the program fails.
bool instructions_counted(const std::vector<std::string>& argv, int64_t* count, std::string* error);
