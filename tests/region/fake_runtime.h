// A recording stand-in for the thread runtime and task table, linked in place of the
// real one: it logs every call in order and can be told to refuse spawns.
#pragma once

#include "chunk_record.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Error code that a refused spawn returns, and its text.
enum { FAKE_SPAWN_ERROR = 11 };
extern const char* const fake_spawn_error_text;

// Forgets everything logged. Spawn calls numbered fail_at, fail_at + 1, ... (counted from 1,
// fail_times of them) are refused; fail_at 0 refuses none.
void fake_reset(int fail_at = 0, int fail_times = 0);

// The calls since the last reset, one line each:
//   "spawn <slot> chunk <k>", "spawn <slot> chunk <k> refused", "join <slot>",
//   "destroy <slot>", "update <task> <delta>", "completed <task> <flag>",
//   "notify <task>", "exit <value>"
// where <slot> counts from the first slot ever spawned on since the reset and <value>
// is "notified" when exit got what notify returned for the last notify, else "other".
std::vector<std::string> fake_log();

// The record of every accepted spawn, as it was when the spawn was made.
std::vector<ChunkRecord> fake_spawned_records();

// Misuse seen: a join of a slot that holds no live unjoined handle, a destroy of one not
// joined, a record that changed between its spawn and its join, a start routine other
// than the chunk worker, a spawn left unjoined or undestroyed at the completion calls.
std::vector<std::string> fake_faults();

// The most workers that were outstanding (spawned, not joined) at any one time.
int fake_max_outstanding();
