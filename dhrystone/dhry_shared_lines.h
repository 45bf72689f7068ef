// What one steady-state iteration of the main loop does to the cache lines of the shared
// variables and the two records (dhry_globals.h), as the report states it. The recorded-access
// build counts them by address in a test that holds them to the code, so a change to the
// procedures or to the layout that moves a figure fails until the figure here moves with it.
#pragma once

inline constexpr int dhry_line_bytes = 64;
// Loads and stores of shared variables and record fields; the atomic add counts once.
inline constexpr int dhry_shared_accesses = 73;
// Distinct lines stored to: the line of IntGlob, BoolGlob and the characters, two lines of
// Array1Glob, three of Array2Glob, and each record's.
inline constexpr int dhry_lines_written = 8;
// The iteration's stores in order fall into this many runs of stores to one line: each run
// must have its line held by the core that runs it, so with other cores at work each is a
// transfer of the line to that core.
inline constexpr int dhry_line_write_runs = 12;
// Lines only loaded: the enumeration values and the global pointers, which therefore never move.
inline constexpr int dhry_lines_read_only = 1;
