// The line that says where and how the figures were made.
#pragma once

#include <istream>
#include <string>

#include "machine_file.h"

// The processor model from /proc/cpuinfo text; "unknown processor" when it names none.
std::string cpu_model_read(std::istream& cpuinfo);

// "<model>, <cores> cores; <compiler id> <version>, flags <flags>", where cores are those the
// run may use; "<model>, <usable> of <online> cores usable; ..." where they are fewer than
// the machine's.
std::string machine_line_format(const std::string& cpu_model, int usable, int online, const std::string& compiler,
                                const std::string& flags);

// The same of a machine as a series keeps it.
std::string machine_line_format(const Machine& machine);

// This machine, the cores the process may use (cpu_count.h), and the compiler and flags
// this program was built with (those of every program of the build), flags as the line
// shows them.
Machine machine_now();

// machine_line_format(machine_now()).
std::string machine_line();
