// Func1..Func3. Their text arguments are loop variables, private to each worker.
#include <cstring>

#include "dhry_proc.h"

// Different characters give Ident1 and equal ones Ident2; Func2's loop depends on this.
int32_t Func1(char CharPar1, char CharPar2) {
  char CharLoc1 = CharPar1;
  char CharLoc2 = CharLoc1;
  if (CharLoc2 != CharPar2) {
    return shared_load(Ident1);
  }
  return shared_load(Ident2);
}

int32_t Func2(const char* StrParI1, const char* StrParI2) {
  int32_t IntLoc = 1;
  char CharLoc = '\0';
  while (IntLoc <= 1) {
    // The loop advances only when these characters differ, so callers must pass texts where they
    // do. Two texts starting with DHRYSTONE compare 'H' with 'R' and leave after one pass.
    if (Func1(StrParI1[IntLoc], StrParI2[IntLoc + 1]) == shared_load(Ident1)) {
      CharLoc = 'A';
      ++IntLoc;
    }
  }
  if (CharLoc >= 'W' && CharLoc <= 'Z') {
    IntLoc = 7;
  }
  if (CharLoc == 'X') {
    return 1;
  }
  if (std::strcmp(StrParI1, StrParI2) > 0) {
    IntLoc += 7;
    return 1;
  }
  return 0;
}

int32_t Func3(int32_t EnumParIn) {
  int32_t EnumLoc = EnumParIn;
  if (EnumLoc == shared_load(Ident3)) {
    return 1;
  }
  return 0;
}
