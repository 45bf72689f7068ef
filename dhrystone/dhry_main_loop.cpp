/*
 * Repeats the loop body on a single set of locals, so values left by one iteration are there for
 * the next.
 */
#include "dhry_main_loop.h"

#include <cstring>

#include "dhry_loop_body.h"

void dhry_main_loop(int64_t iterations) {
  int32_t IntLoc1 = 0;
  int32_t IntLoc2 = 0;
  int32_t IntLoc3 = 0;
  int32_t EnumLoc = 0;
  alignas(dhry_text_align) char String1Loc[dhry_text_size] = {};
  alignas(dhry_text_align) char String2Loc[dhry_text_size] = {};
  char CharIndex = '\0';
  // Filled once before the loop, since the body rewrites only String2Loc.
  std::strcpy(String1Loc, "DHRYSTONE PROGRAM, 1'ST STRING");
  for (int64_t i = 0; i < iterations; ++i) {
    dhry_loop_body(IntLoc1, IntLoc2, IntLoc3, EnumLoc, String1Loc, String2Loc, CharIndex);
  }
}
