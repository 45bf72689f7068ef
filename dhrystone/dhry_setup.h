#pragma once

#include <cstdint>

// What the set-up puts into Ident1..Ident5.
inline constexpr int32_t dhry_ident_values[5] = {0, 1, 2, 3, 4};

// Puts the shared variables into the state the benchmark's main gives them before its
// loop: everything zero, then the enumeration values 0..4, PtrGlb's record filled and
// linked to PtrGlbNext's, and Array2Glob[8][7] = 10. No worker may be running. In the
// private-state build it sets up the calling thread's copy, which must exist.
void dhry_setup();
