#include "crypto/hmac.h"

namespace quill {

void BuildHmacPads(const std::uint8_t key[kHmacKeySize], std::uint8_t inner[kHmacPadSize],
                   std::uint8_t outer[kHmacPadSize]) {
  for (std::size_t i = 0; i < kHmacPadSize; ++i) {
    std::uint8_t k = i < kHmacKeySize ? key[i] : 0;
    inner[i] = k ^ 0x36;
    outer[i] = k ^ 0x5C;
  }
}

void HmacSha1(const std::uint8_t* data, std::size_t count, const std::uint8_t inner[kHmacPadSize],
              const std::uint8_t outer[kHmacPadSize], std::uint8_t mac[kSHA1DigestSize]) {
  SHA1Context context;
  std::uint8_t innerDigest[kSHA1DigestSize];
  SHA1Init(context);
  SHA1Update(context, inner, kHmacPadSize);
  SHA1Update(context, data, count);
  SHA1Final(context, innerDigest);
  SHA1Init(context);
  SHA1Update(context, outer, kHmacPadSize);
  SHA1Update(context, innerDigest, kSHA1DigestSize);
  SHA1Final(context, mac);
}

}  // namespace quill
