// The benchmark's shared variables: one program-wide, zero-initialised copy.
//
// They live in one structure so that its layout, not the linker, decides which
// variables share a cache line: what the set-up writes and the loop only reads sits on
// lines that no iteration writes, so parallel workers do not stall on it. The
// benchmark's names are references bound at compile time to the members, so code uses
// them as plain variables at no extra cost.
//
// The private-state build (DHRY_PRIVATE_STATE) gives every thread a copy of its own
// instead (dhry_private.h): the same structure, reached through the calling thread's
// pointer dhry_state, and the benchmark's names are macros for its members. The same
// procedures then work on whichever copy the calling thread holds.
#pragma once

#include <cstdint>

#include "dhry_record.h"

inline constexpr int dhry_array_size = 51;

struct DhryGlobals {
  // Set before the loop, only read in it.
  alignas(64) int32_t Ident1;  // the enumeration values, held in variables
  int32_t Ident2;
  int32_t Ident3;
  int32_t Ident4;
  int32_t Ident5;
  Record* PtrGlb;
  Record* PtrGlbNext;

  // Written by every iteration.
  alignas(64) int32_t IntGlob;
  int32_t BoolGlob;
  char Char1Glob;
  char Char2Glob;
  alignas(64) int32_t Array1Glob[dhry_array_size];
  alignas(64) int32_t Array2Glob[dhry_array_size][dhry_array_size];

  // The two records that PtrGlb and PtrGlbNext point to once the set-up has run.
  alignas(64) Record GlbRecord;
  alignas(64) Record GlbNextRecord;
};

#ifdef DHRY_PRIVATE_STATE

// The calling thread's copy; null until it is given one. constinit: no per-access check
// for a dynamic initialisation.
extern constinit thread_local DhryGlobals* dhry_state;

// From here on a member access by these names (copy.Ident1) no longer compiles: code
// names the variables alone, and reaches another copy by pointing dhry_state at it.
#define dhry_globals (*dhry_state)
#define Ident1 (dhry_state->Ident1)
#define Ident2 (dhry_state->Ident2)
#define Ident3 (dhry_state->Ident3)
#define Ident4 (dhry_state->Ident4)
#define Ident5 (dhry_state->Ident5)
#define PtrGlb (dhry_state->PtrGlb)
#define PtrGlbNext (dhry_state->PtrGlbNext)
#define IntGlob (dhry_state->IntGlob)
#define BoolGlob (dhry_state->BoolGlob)
#define Char1Glob (dhry_state->Char1Glob)
#define Char2Glob (dhry_state->Char2Glob)
#define Array1Glob (dhry_state->Array1Glob)
#define Array2Glob (dhry_state->Array2Glob)

#else

extern DhryGlobals dhry_globals;

inline constexpr int32_t& Ident1 = dhry_globals.Ident1;
inline constexpr int32_t& Ident2 = dhry_globals.Ident2;
inline constexpr int32_t& Ident3 = dhry_globals.Ident3;
inline constexpr int32_t& Ident4 = dhry_globals.Ident4;
inline constexpr int32_t& Ident5 = dhry_globals.Ident5;
inline constexpr Record*& PtrGlb = dhry_globals.PtrGlb;
inline constexpr Record*& PtrGlbNext = dhry_globals.PtrGlbNext;
inline constexpr int32_t& IntGlob = dhry_globals.IntGlob;
inline constexpr int32_t& BoolGlob = dhry_globals.BoolGlob;
inline constexpr char& Char1Glob = dhry_globals.Char1Glob;
inline constexpr char& Char2Glob = dhry_globals.Char2Glob;
inline constexpr int32_t (&Array1Glob)[dhry_array_size] = dhry_globals.Array1Glob;
inline constexpr int32_t (&Array2Glob)[dhry_array_size][dhry_array_size] = dhry_globals.Array2Glob;

#endif
