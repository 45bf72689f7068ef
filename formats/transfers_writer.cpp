/*
 * Lays a matrix out as text and hands it to file_write in one piece. What it produces has to stay
 * in step with transfers_read, which accepts little variation.
 */
#include <cstdio>

#include "transfers_file.h"
#include "whole_file.h"

std::string transfers_text(const TransferMatrix& matrix) {
  std::string out = std::string(transfers_heading) + "\n";
  // A reason outweighs any figures in the matrix: the text ends after it.
  if (!matrix.unmeasured.empty()) return out + "unmeasured " + matrix.unmeasured + "\n";
  out += "round-trips " + std::to_string(matrix.round_trips) + "\ncpus";
  for (int cpu : matrix.cpus) {
    out += ' ';
    out += std::to_string(cpu);
  }
  out += "\n";
  for (size_t from = 0; from < matrix.cpus.size(); ++from) {
    out += std::to_string(matrix.cpus[from]);
    for (size_t to = 0; to < matrix.cpus.size(); ++to) {
      if (from == to) {
        out += " -";
        continue;
      }
      char figure[32];
      // Rounds to the one decimal the reader demands: 213.87 becomes 213.9.
      std::snprintf(figure, sizeof figure, " %.1f", matrix.ns[from][to]);
      out += figure;
    }
    out += "\n";
  }
  return out;
}

bool transfers_write(const std::string& path, const TransferMatrix& matrix, std::string* error) {
  return file_write(path, transfers_text(matrix), error);
}
