#include "crypto/bytes.h"

#include <cstring>

namespace quill {

void XorBytes(std::uint8_t* destination, const std::uint8_t* source, std::size_t count) {
  while (count >= 4) {
    std::uint32_t d, s;
    std::memcpy(&d, destination, 4);
    std::memcpy(&s, source, 4);
    d ^= s;
    std::memcpy(destination, &d, 4);
    destination += 4;
    source += 4;
    count -= 4;
  }
  for (; count > 0; --count) *destination++ ^= *source++;
}

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

bool HexToBytes(std::string_view text, std::uint8_t* destination, std::size_t size) {
  std::memset(destination, 0, size);
  // Walk the text once, pairing digits as they come; non-digits are skipped.
  std::size_t digitCount = 0;
  for (char c : text) digitCount += HexValue(c) >= 0 ? 1 : 0;
  std::size_t limit = digitCount < size ? digitCount : size;
  std::size_t pos = 0;
  auto nextDigit = [&]() -> int {
    while (pos < text.size()) {
      int v = HexValue(text[pos++]);
      if (v >= 0) return v;
    }
    return -1;
  };
  for (std::size_t j = 0; j < limit; ++j) {
    int high = nextDigit();
    if (high < 0) return false;  // destination[j] stays 0
    int low = nextDigit();
    destination[j] = static_cast<std::uint8_t>(low < 0 ? high : (high << 4) | low);
  }
  return true;
}

}  // namespace quill
