// Reading a count list one count at a time, as the run loop does.
#pragma once

#include <cstdint>
#include <istream>

// The next count of the list, or false at its end. A token that is not a 32-bit integer
// ends the list with one warning on stderr naming the file and the token.
bool list_next(std::istream& in, const char* file, const char* driver_name, int32_t* value);
