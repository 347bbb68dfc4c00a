#pragma once
// MD5 (RFC 1321). Only the random generator uses it.
#include <cstddef>
#include <cstdint>

namespace quill {

inline constexpr std::size_t kMD5DigestSize = 16;

struct MD5Context {
  std::uint32_t bitCount[2];  // low half first
  std::uint32_t state[4];
  std::uint8_t buffer[64];
};

void MD5Init(MD5Context& context);
void MD5Update(MD5Context& context, const std::uint8_t* data, std::size_t count);
// Writes the digest and clears the context.
void MD5Final(MD5Context& context, std::uint8_t digest[kMD5DigestSize]);

}  // namespace quill
