// The driver's fixed settings: those of both builds, and the record of each variant.
#pragma once

inline constexpr const char* iteration_list_name = "geninput.txt";
inline constexpr const char* thread_list_name = "gencount.txt";
inline constexpr const char* sequential_program = "../seq/dry";

struct DriverVariant {
  const char* name;  // the program's name, prefix of its stderr messages
  const char* results_file;
  const char* parallel_banner;
  const char* parallel_program;
};

extern const DriverVariant variant_tm2;
extern const DriverVariant variant_tm1;
