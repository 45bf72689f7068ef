// How the Dhrystone procedures touch shared state.
//
// Every worker runs the same procedures on one program-wide copy of the benchmark's
// variables, so every access to them goes through these helpers: relaxed atomic
// accesses, which are plain loads and stores on x86-64 and make the sharing race-free
// without locks. Defining DHRY_PLAIN_ACCESS turns them into plain accesses, for a build
// in which no two threads touch the same variables: single-threaded, to measure what the
// atomics cost, or with every thread on its own copy (DHRY_PRIVATE_STATE, dhry_globals.h).
//
// Defining DHRY_RECORDED_ACCESS instead makes them plain accesses that are also recorded by
// address while a log is given (dhry_access_log.h), so a test can count the cache lines an
// iteration writes and reads.
#pragma once

#include <atomic>
#include <cstdint>
#include <type_traits>

#ifdef DHRY_RECORDED_ACCESS

#include "dhry_access_log.h"

// The bytes an access to a T touches; T may be a pointer, whose own bytes are meant.
template <typename T>
inline constexpr size_t dhry_access_bytes = sizeof(T);

template <typename T>
inline T shared_load(T& place) {
  dhry_access_note(&place, dhry_access_bytes<T>, DHRY_ACCESS_READ);
  return place;
}

template <typename T>
inline void shared_store(T& place, std::type_identity_t<T> value) {
  dhry_access_note(&place, dhry_access_bytes<T>, DHRY_ACCESS_WRITE);
  place = value;
}

// One access that reads and writes, as the atomic add is.
inline void shared_add(int32_t& place, int32_t value) {
  dhry_access_note(&place, sizeof(int32_t), DHRY_ACCESS_ADD);
  place = static_cast<int32_t>(static_cast<uint32_t>(place) + static_cast<uint32_t>(value));
}

#elif defined(DHRY_PLAIN_ACCESS)

template <typename T>
inline T shared_load(T& place) {
  return place;
}

template <typename T>
inline void shared_store(T& place, std::type_identity_t<T> value) {
  place = value;
}

// Adds with 32-bit wrap-around, like the atomic add.
inline void shared_add(int32_t& place, int32_t value) {
  place = static_cast<int32_t>(static_cast<uint32_t>(place) + static_cast<uint32_t>(value));
}

#else

template <typename T>
inline T shared_load(T& place) {
  return std::atomic_ref<T>(place).load(std::memory_order_relaxed);
}

template <typename T>
inline void shared_store(T& place, std::type_identity_t<T> value) {
  std::atomic_ref<T>(place).store(value, std::memory_order_relaxed);
}

// Atomic add; signed atomic arithmetic wraps around, so a counter may run past INT32_MAX.
inline void shared_add(int32_t& place, int32_t value) {
  std::atomic_ref<int32_t>(place).fetch_add(value, std::memory_order_relaxed);
}

#endif
