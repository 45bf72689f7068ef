#include "itoa.h"

#include <charconv>
#include <cstdlib>

char* itoa(int v) {
  constexpr int size = 12;  // 10 digits, a sign and the terminator
  char* text = static_cast<char*>(calloc(size, 1));
  if (text == nullptr) return nullptr;
  // Eleven bytes hold every int, the most negative one too; the twelfth stays the terminator.
  std::to_chars(text, text + size - 1, v);
  return text;
}
