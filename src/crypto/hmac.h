#pragma once
// HMAC-SHA1 (RFC 2104) with the 20-byte keys of SSH-2's "hmac-sha1".
#include <cstddef>
#include <cstdint>

#include "crypto/sha1.h"

namespace quill {

inline constexpr std::size_t kHmacKeySize = 20;
inline constexpr std::size_t kHmacPadSize = kSHA1BlockSize;

void BuildHmacPads(const std::uint8_t key[kHmacKeySize], std::uint8_t inner[kHmacPadSize],
                   std::uint8_t outer[kHmacPadSize]);

// MAC = SHA1(outer || SHA1(inner || data)).
void HmacSha1(const std::uint8_t* data, std::size_t count, const std::uint8_t inner[kHmacPadSize],
              const std::uint8_t outer[kHmacPadSize], std::uint8_t mac[kSHA1DigestSize]);

}  // namespace quill
