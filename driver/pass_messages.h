// Messages on standard error held back until the pass's table is complete, so that a
// table stays whole when standard output and standard error share a terminal.
#pragma once

#include <string>

struct PassMessages {
  std::string text;  // whole lines
};

// Holds one line (given without its line end).
void messages_add(PassMessages* messages, const std::string& line);

// Writes out standard output, then the lines held on standard error, and holds none.
void messages_write(PassMessages* messages);

// The same without writing out standard output first: on a stop, when standard output
// may be what holds the driver up.
void messages_write_at_stop(PassMessages* messages);
