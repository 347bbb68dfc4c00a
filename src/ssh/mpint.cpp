#include "ssh/mpint.h"

namespace quill {

bool LoadPositiveMpint(std::span<const uint8_t> mpint, size_t maxBytes, TBigInt& value) {
  if (mpint.empty() || (mpint[0] & 0x80) != 0) return false;
  size_t first = 0;
  while (first < mpint.size() && mpint[first] == 0) ++first;
  const size_t length = mpint.size() - first;
  if (length == 0 || length > maxBytes) return false;
  value.LoadBigEndian(mpint.data() + first, static_cast<int>(length));
  return true;
}

}  // namespace quill
