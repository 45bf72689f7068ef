// The machine a series ran on (runs/machine.txt), kept by tv2runs as the series starts, so
// that a report made later, or elsewhere, names the machine the figures come from:
//   cpu AMD EPYC 7B13
//   cores 2 15
//   compiler GNU 12.2.0
//   flags -O3 -DNDEBUG -Wall
// cores: those the series could use, then those online. A text value is the rest of its line
// after the name and one space (flags may be empty), with no control byte in it.
#pragma once

#include <string>

struct Machine {
  std::string cpu;
  int usable = 0;  // the cores the process could use (its affinity)
  int online = 0;  // the machine's online cores
  std::string compiler;
  std::string flags;
};

// Both return false with *error naming the file (and line, when reading) and the reason.
bool machine_write(const std::string& path, const Machine& machine, std::string* error);
bool machine_read(const std::string& path, Machine* machine, std::string* error);

// Whether two machines are the same in every field: figures from two that differ in one
// are not comparable cell by cell.
bool machine_same(const Machine& a, const Machine& b);
