#pragma once
// SHA-1 (FIPS 180-1): exchange hash, key derivation and the packet MAC.
#include <cstddef>
#include <cstdint>

namespace quill {

inline constexpr std::size_t kSHA1DigestSize = 20;
inline constexpr std::size_t kSHA1BlockSize = 64;

struct SHA1Context {
  std::uint32_t state[5];
  std::uint32_t lengthHigh;  // message length in bits, high half
  std::uint32_t lengthLow;   // and low half
  std::uint8_t buffer[kSHA1BlockSize];
  std::uint32_t bufferCount;
};

void SHA1Init(SHA1Context& context);
void SHA1Update(SHA1Context& context, const std::uint8_t* data, std::size_t count);
// Writes the digest and clears the context.
void SHA1Final(SHA1Context& context, std::uint8_t digest[kSHA1DigestSize]);
void SHA1Digest(const std::uint8_t* data, std::size_t count, std::uint8_t digest[kSHA1DigestSize]);

}  // namespace quill
