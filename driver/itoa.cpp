#include "itoa.h"

#include <cstdlib>

char* itoa(int v) {
  constexpr int size = 12;  // 10 digits, a sign and the terminator
  char scratch[size] = {};
  // The magnitude is taken unsigned so that the most negative int has one too.
  unsigned magnitude = v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
  int length = 0;
  do {
    scratch[length++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude > 0);
  if (v < 0) scratch[length++] = '-';

  char* text = static_cast<char*>(calloc(size, 1));
  if (text == nullptr) return nullptr;
  for (int i = 0; i < length; ++i) text[i] = scratch[length - 1 - i];
  return text;
}
