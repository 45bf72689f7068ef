// One iteration of the benchmark's main loop, written once for the sequential program
// and the chunk worker. The arguments are the loop's own variables, private to the
// caller; the procedures work on the shared ones.
#pragma once

#include <cstdint>
#include <cstring>

#include "dhry_proc.h"

// Alignment of the loop's two texts. strcmp, most of an iteration's time, runs at a speed
// that depends on where its texts lie, so every loop gives them this alignment and the
// sequential and the parallel program compare loop for loop.
inline constexpr int dhry_text_align = 64;

inline void dhry_loop_body(int32_t& IntLoc1, int32_t& IntLoc2, int32_t& IntLoc3, int32_t& EnumLoc,
                           char (&String1Loc)[dhry_text_size], char (&String2Loc)[dhry_text_size], char& CharIndex) {
  Proc5();
  Proc4();
  IntLoc1 = 2;
  IntLoc2 = 3;
  std::strcpy(String2Loc, "DHRYSTONE PROGRAM, 2'ND STRING");
  EnumLoc = shared_load(Ident2);
  shared_store(BoolGlob, Func2(String1Loc, String2Loc) == 0 ? 1 : 0);
  while (IntLoc1 < IntLoc2) {
    IntLoc3 = 5 * IntLoc1 - IntLoc2;
    Proc7(IntLoc1, IntLoc2, &IntLoc3);
    ++IntLoc1;
  }
  Proc8(Array1Glob, Array2Glob, IntLoc1, IntLoc3);
  Proc1(shared_load(PtrGlb));
  for (CharIndex = 'A'; CharIndex <= shared_load(Char2Glob); ++CharIndex) {
    if (Func1(CharIndex, 'C') == EnumLoc) {
      Proc6(shared_load(Ident1), &EnumLoc);
    }
  }
  IntLoc3 = IntLoc2 * IntLoc1;
  IntLoc2 = IntLoc3 / IntLoc1;
  IntLoc2 = 7 * (IntLoc3 - IntLoc2) - IntLoc1;
  Proc2(&IntLoc1);
}
