/*
 * Builds the matrix text: three header lines, then one row per source CPU, with a dash on the
 * diagonal.
 */
#include "transfers_fixture.h"

std::string transfers_fixture_text(bool after) {
  std::string out = "tv2 transfers 1\nround-trips 20000\ncpus";
  for (int cpu = 0; cpu < 15; ++cpu) {
    out += ' ';
    out += std::to_string(cpu);
  }
  out += "\n";
  for (int from = 0; from < 15; ++from) {
    out += std::to_string(from);
    // The 7-to-8 case precedes the neighbour case, which would otherwise catch it; 8 to 7 stays
    // 45.0.
    for (int to = 0; to < 15; ++to)
      out += from == to                         ? " -"
             : after && from == 7 && to == 8    ? " 47.0"
             : from - to == 1 || to - from == 1 ? " 45.0"
                                                : " 215.0";
    out += "\n";
  }
  return out;
}
