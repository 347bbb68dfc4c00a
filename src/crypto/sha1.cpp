#include "crypto/sha1.h"

#include <cstring>

#include "crypto/byte_order.h"
#include "crypto/sha1_block.h"

namespace quill {

using byte_order::StoreBigEndian32;

void SHA1Init(SHA1Context& context) {
  std::memset(&context, 0, sizeof context);
  context.state[0] = 0x67452301u;
  context.state[1] = 0xEFCDAB89u;
  context.state[2] = 0x98BADCFEu;
  context.state[3] = 0x10325476u;
  context.state[4] = 0xC3D2E1F0u;
}

void SHA1Update(SHA1Context& context, const std::uint8_t* data, std::size_t count) {
  if (count == 0) return;
  byte_order::AddBitLength(context.lengthHigh, context.lengthLow, count);
  context.bufferCount = static_cast<std::uint32_t>(byte_order::FeedBlocks(
      context.buffer, context.bufferCount, data, count,
      [&context](const std::uint8_t* blocks, std::size_t n) {
        SHA1ProcessBlocks(context.state, blocks, n);
      }));
}

void SHA1Final(SHA1Context& context, std::uint8_t digest[kSHA1DigestSize]) {
  std::uint32_t n = context.bufferCount;
  context.buffer[n++] = 0x80;
  if (n > 56) {
    std::memset(context.buffer + n, 0, kSHA1BlockSize - n);
    SHA1ProcessBlocks(context.state, context.buffer, 1);
    n = 0;
  }
  std::memset(context.buffer + n, 0, 56 - n);
  StoreBigEndian32(context.buffer + 56, context.lengthHigh);
  StoreBigEndian32(context.buffer + 60, context.lengthLow);
  SHA1ProcessBlocks(context.state, context.buffer, 1);
  for (int i = 0; i < 5; ++i) StoreBigEndian32(digest + 4 * i, context.state[i]);
  std::memset(&context, 0, sizeof context);
}

void SHA1Digest(const std::uint8_t* data, std::size_t count, std::uint8_t digest[kSHA1DigestSize]) {
  SHA1Context context;
  SHA1Init(context);
  SHA1Update(context, data, count);
  SHA1Final(context, digest);
}

}  // namespace quill
