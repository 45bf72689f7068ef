#pragma once

#include <cstdint>
#include <cstdio>

// Compares the shared variables (in the private-state build: the calling thread's copy)
// with the state after dhry_setup() and `iterations` iterations of the main loop in all,
// however they were spread over workers. Writes one
// line per variable that differs, "<name> is <value>, expected <value>", to out and
// returns false if any did. iterations >= 0.
//
// concurrent: whether workers ran at the same time. Then one value is not determined:
// Proc1 stores 6 into PtrGlbNext->IntComp and later reads it back to store it plus 12,
// and another worker may write the field in between. The check then accepts every value
// that such interleavings can leave there (see dhry_next_intcomp_reachable).
bool dhry_check_final_state(int64_t iterations, bool concurrent, FILE* out);

// The same check with every line it writes starting with prefix ("copy 3: "); with out
// null it writes nothing and only gives the result.
bool dhry_check_final_state_named(int64_t iterations, bool concurrent, const char* prefix, FILE* out);

// Whether concurrent workers can leave `value` in PtrGlbNext->IntComp. The field is
// written with 40 (the set-up's copy), 5 and 17 (copies of PtrGlb->IntComp), 6, and a
// value read from it plus 12; every worker's last write is the last kind. So the final
// value is v + 12 for v in {5, 6, 40} closed under adding 12: 17, 18, 29, 30, ...
// (remainder 5 or 6 mod 12) and 52, 64, ... (remainder 4, from 40).
bool dhry_next_intcomp_reachable(int32_t value);
