#pragma once
// SHA-256 (FIPS 180-2), for host-key fingerprints in the OpenSSH "SHA256:" form.
#include <cstddef>
#include <cstdint>

namespace quill {

inline constexpr std::size_t kSHA256DigestSize = 32;

void SHA256Digest(const std::uint8_t* data, std::size_t count,
                  std::uint8_t digest[kSHA256DigestSize]);

}  // namespace quill
