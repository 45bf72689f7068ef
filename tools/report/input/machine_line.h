// The line that says where and how the figures were made.
#pragma once

#include <istream>
#include <string>

// The processor model from /proc/cpuinfo text; "unknown processor" when it names none.
std::string cpu_model_read(std::istream& cpuinfo);

// "<model>, <cores> cores; <compiler id> <version>, flags <flags>".
std::string machine_line_format(const std::string& cpu_model, unsigned cores, const std::string& compiler,
                                const std::string& flags);

// This machine and the compiler and flags this program was built with.
std::string machine_line();
