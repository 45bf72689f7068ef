// The procedures of the Dhrystone benchmark, version 1. Enumeration values are int32_t
// and compared with the variables Ident1..Ident5; truth values are 1 and 0.
#pragma once

#include <cstdint>

#include "dhry_globals.h"

void Proc1(Record* PtrParIn);
void Proc2(int32_t* IntParIO);
void Proc3(Record** PtrParOut);
void Proc4();
void Proc5();
void Proc6(int32_t EnumParIn, int32_t* EnumParOut);
void Proc7(int32_t IntParI1, int32_t IntParI2, int32_t* IntParOut);
void Proc8(int32_t (&Array1Par)[dhry_array_size], int32_t (&Array2Par)[dhry_array_size][dhry_array_size],
           int32_t IntParI1, int32_t IntParI2);
int32_t Func1(char CharPar1, char CharPar2);
int32_t Func2(const char* StrParI1, const char* StrParI2);
int32_t Func3(int32_t EnumParIn);
