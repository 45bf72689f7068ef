// What the region entry hands to one chunk worker.
#pragma once

#include <cstdint>

enum { CHUNK_TEXT_SIZE = 31 };  // up to 30 characters and a terminator

struct ChunkRecord {
  uint32_t RegionData;  // the region's data word when the region started
  int32_t ChunkIndex;   // chunk number k, from 0
  int32_t LoopIndex;
  int32_t IntPriv1;
  int32_t IntPriv2;
  int32_t IntPriv3;
  int32_t EnumPriv;
  char Str1Priv[CHUNK_TEXT_SIZE];
  char Str2Priv[CHUNK_TEXT_SIZE];
  char Char1Priv;
  char Char2Priv;
};
