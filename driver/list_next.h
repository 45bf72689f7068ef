// Reading the driver's count lists one count at a time, with their messages.
#pragma once

#include <cstdint>

#include "count_list.h"
#include "pass_messages.h"

struct DriverList {
  const char* name;         // the file, as opened and as the messages name it
  const char* driver_name;  // prefix of the messages
  CountReader reader;
  bool warned = false;  // its ending token has been reported: once per driver run
};

enum ListOpen {
  LIST_OPENED,
  LIST_ABSENT,      // there is no such file
  LIST_UNREADABLE,  // it is there but cannot be opened; the reason is in the messages
};

// Opens the list to be read from its start.
ListOpen list_open(DriverList* list, PassMessages* messages);
void list_close(DriverList* list);

enum ListStep {
  LIST_COUNT,   // *value holds the next count
  LIST_END,     // the list is over; a token that ended it is warned about, once per run
  LIST_FAILED,  // the file cannot be read; the reason is in the messages
};

ListStep list_next(DriverList* list, int32_t* value, PassMessages* messages);
