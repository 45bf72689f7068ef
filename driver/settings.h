// The driver's fixed settings: those of both builds, and the record of each variant.
#pragma once

#include "run_names.h"

struct DriverVariant {
  const char* name;  // the program's name, prefix of its stderr messages
  const char* results_file;
  const char* parallel_banner;
  const char* parallel_program;
};

extern const DriverVariant variant_tm2;
extern const DriverVariant variant_tm1;
