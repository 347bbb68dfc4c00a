#pragma once
// Reading SSH mpints (RFC 4251 section 5) into big integers.
#include <cstddef>
#include <cstdint>
#include <span>

#include "crypto/big_int.h"

namespace quill {

// Loads an mpint body that must be positive and, without its leading zero
// bytes, at most maxBytes long. False for zero, negative or oversized values,
// which the key exchange and the signature check refuse.
bool LoadPositiveMpint(std::span<const uint8_t> mpint, size_t maxBytes, TBigInt& value);

}  // namespace quill
