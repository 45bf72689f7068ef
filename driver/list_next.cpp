#include "list_next.h"

#include <cstdio>
#include <string>

#include "count_list.h"

bool list_next(std::istream& in, const char* file, const char* driver_name, int32_t* value) {
  std::string token;
  switch (count_read(in, value, &token)) {
    case COUNT_OK:
      return true;
    case COUNT_END:
      return false;
    case COUNT_BAD:
      fprintf(stderr, "%s: %s: the list ends at \"%s\", which is not a 32-bit integer\n",
              driver_name, file, token.c_str());
      return false;
  }
  return false;
}
