// Decimal text of an int, for a child's argument vector.
#pragma once

// A new 12-byte zero-filled heap buffer holding the decimal text of v
// ('-' first when negative, no leading zeros); null when memory runs out.
// The caller owns the buffer (free).
char* itoa(int v);
