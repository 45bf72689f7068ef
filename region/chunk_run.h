// The chunk worker's steps with its loop body as a parameter: fb_dry_Loop2 passes the
// benchmark's body, tests pass one that records what each iteration sees.
#pragma once

#include <cstdint>
#include <cstring>

#include "chunk_record.h"
#include "dhry_access.h"
#include "dhry_loop_body.h"
#include "dry_Loop2.h"

// Copies the record into private variables of the same names, then runs
// body(LoopIndex, IntPriv1, IntPriv2, IntPriv3, EnumPriv, Str1Priv, Str2Priv, Char2Priv)
// for LoopIndex from ChunkIndex * list up to (ChunkIndex + 1) * list. The bounds are
// 64-bit, so every chunk runs exactly `list` bodies whatever its number; `list` is read
// at set-up and at every bound test. Nobody writes `list` while workers run, so these are
// plain reads: a relaxed atomic load here measurably slowed the loop against the sequential one.
template <typename Body>
inline void run_chunk(const ChunkRecord* record, Body&& body) {
  [[maybe_unused]] uint32_t RegionData = record->RegionData;
  int32_t ChunkIndex = record->ChunkIndex;
  int64_t LoopIndex = record->LoopIndex;
  int32_t IntPriv1 = record->IntPriv1;
  int32_t IntPriv2 = record->IntPriv2;
  int32_t IntPriv3 = record->IntPriv3;
  int32_t EnumPriv = record->EnumPriv;
  alignas(dhry_text_align) char Str1Priv[CHUNK_TEXT_SIZE];
  alignas(dhry_text_align) char Str2Priv[CHUNK_TEXT_SIZE];
  std::memcpy(Str1Priv, record->Str1Priv, CHUNK_TEXT_SIZE);
  std::memcpy(Str2Priv, record->Str2Priv, CHUNK_TEXT_SIZE);
  [[maybe_unused]] char Char1Priv = record->Char1Priv;
  char Char2Priv = record->Char2Priv;

  for (LoopIndex = static_cast<int64_t>(ChunkIndex) * list; LoopIndex < (static_cast<int64_t>(ChunkIndex) + 1) * list;
       ++LoopIndex) {
    body(LoopIndex, IntPriv1, IntPriv2, IntPriv3, EnumPriv, Str1Priv, Str2Priv, Char2Priv);
  }
}
