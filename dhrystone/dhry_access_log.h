// The record of the recorded-access build (DHRY_RECORDED_ACCESS, dhry_access.h): every access
// to a shared variable or a record, by address, in the order made, while a log is given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

enum DhryAccessKind {
  DHRY_ACCESS_READ,
  DHRY_ACCESS_WRITE,
  DHRY_ACCESS_ADD,  // reads and writes, as one access
};

struct DhryAccess {
  uintptr_t address;
  size_t size;
  DhryAccessKind kind;
};

// Where accesses are recorded; null (the start) records none. Single-threaded use only.
extern std::vector<DhryAccess>* dhry_access_log;

inline void dhry_access_note(const void* place, size_t size, DhryAccessKind kind) {
  if (dhry_access_log != nullptr) dhry_access_log->push_back({reinterpret_cast<uintptr_t>(place), size, kind});
}
