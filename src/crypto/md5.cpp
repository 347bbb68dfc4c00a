#include "crypto/md5.h"

#include <cstring>

#include "crypto/byte_order.h"

namespace quill {

namespace {

using byte_order::LoadLittleEndian32;
using byte_order::Rotl;
using byte_order::StoreLittleEndian32;

#define QM_MD5_STEP(f, a, b, c, d, x, s, k) \
  a += f(b, c, d) + (x) + (k);              \
  a = Rotl(a, s) + b;

inline std::uint32_t F(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return z ^ (x & (y ^ z)); }
inline std::uint32_t G(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return y ^ (z & (x ^ y)); }
inline std::uint32_t H(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return x ^ y ^ z; }
inline std::uint32_t I(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return y ^ (x | ~z); }

void ProcessBlocks(std::uint32_t state[4], const std::uint8_t* blocks, std::size_t count) {
  for (; count > 0; --count, blocks += 64) {
    std::uint32_t x[16];
    for (int i = 0; i < 16; ++i) x[i] = LoadLittleEndian32(blocks + 4 * i);
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];

    QM_MD5_STEP(F, a, b, c, d, x[0], 7, 0xd76aa478u)
    QM_MD5_STEP(F, d, a, b, c, x[1], 12, 0xe8c7b756u)
    QM_MD5_STEP(F, c, d, a, b, x[2], 17, 0x242070dbu)
    QM_MD5_STEP(F, b, c, d, a, x[3], 22, 0xc1bdceeeu)
    QM_MD5_STEP(F, a, b, c, d, x[4], 7, 0xf57c0fafu)
    QM_MD5_STEP(F, d, a, b, c, x[5], 12, 0x4787c62au)
    QM_MD5_STEP(F, c, d, a, b, x[6], 17, 0xa8304613u)
    QM_MD5_STEP(F, b, c, d, a, x[7], 22, 0xfd469501u)
    QM_MD5_STEP(F, a, b, c, d, x[8], 7, 0x698098d8u)
    QM_MD5_STEP(F, d, a, b, c, x[9], 12, 0x8b44f7afu)
    QM_MD5_STEP(F, c, d, a, b, x[10], 17, 0xffff5bb1u)
    QM_MD5_STEP(F, b, c, d, a, x[11], 22, 0x895cd7beu)
    QM_MD5_STEP(F, a, b, c, d, x[12], 7, 0x6b901122u)
    QM_MD5_STEP(F, d, a, b, c, x[13], 12, 0xfd987193u)
    QM_MD5_STEP(F, c, d, a, b, x[14], 17, 0xa679438eu)
    QM_MD5_STEP(F, b, c, d, a, x[15], 22, 0x49b40821u)

    QM_MD5_STEP(G, a, b, c, d, x[1], 5, 0xf61e2562u)
    QM_MD5_STEP(G, d, a, b, c, x[6], 9, 0xc040b340u)
    QM_MD5_STEP(G, c, d, a, b, x[11], 14, 0x265e5a51u)
    QM_MD5_STEP(G, b, c, d, a, x[0], 20, 0xe9b6c7aau)
    QM_MD5_STEP(G, a, b, c, d, x[5], 5, 0xd62f105du)
    QM_MD5_STEP(G, d, a, b, c, x[10], 9, 0x02441453u)
    QM_MD5_STEP(G, c, d, a, b, x[15], 14, 0xd8a1e681u)
    QM_MD5_STEP(G, b, c, d, a, x[4], 20, 0xe7d3fbc8u)
    QM_MD5_STEP(G, a, b, c, d, x[9], 5, 0x21e1cde6u)
    QM_MD5_STEP(G, d, a, b, c, x[14], 9, 0xc33707d6u)
    QM_MD5_STEP(G, c, d, a, b, x[3], 14, 0xf4d50d87u)
    QM_MD5_STEP(G, b, c, d, a, x[8], 20, 0x455a14edu)
    QM_MD5_STEP(G, a, b, c, d, x[13], 5, 0xa9e3e905u)
    QM_MD5_STEP(G, d, a, b, c, x[2], 9, 0xfcefa3f8u)
    QM_MD5_STEP(G, c, d, a, b, x[7], 14, 0x676f02d9u)
    QM_MD5_STEP(G, b, c, d, a, x[12], 20, 0x8d2a4c8au)

    QM_MD5_STEP(H, a, b, c, d, x[5], 4, 0xfffa3942u)
    QM_MD5_STEP(H, d, a, b, c, x[8], 11, 0x8771f681u)
    QM_MD5_STEP(H, c, d, a, b, x[11], 16, 0x6d9d6122u)
    QM_MD5_STEP(H, b, c, d, a, x[14], 23, 0xfde5380cu)
    QM_MD5_STEP(H, a, b, c, d, x[1], 4, 0xa4beea44u)
    QM_MD5_STEP(H, d, a, b, c, x[4], 11, 0x4bdecfa9u)
    QM_MD5_STEP(H, c, d, a, b, x[7], 16, 0xf6bb4b60u)
    QM_MD5_STEP(H, b, c, d, a, x[10], 23, 0xbebfbc70u)
    QM_MD5_STEP(H, a, b, c, d, x[13], 4, 0x289b7ec6u)
    QM_MD5_STEP(H, d, a, b, c, x[0], 11, 0xeaa127fau)
    QM_MD5_STEP(H, c, d, a, b, x[3], 16, 0xd4ef3085u)
    QM_MD5_STEP(H, b, c, d, a, x[6], 23, 0x04881d05u)
    QM_MD5_STEP(H, a, b, c, d, x[9], 4, 0xd9d4d039u)
    QM_MD5_STEP(H, d, a, b, c, x[12], 11, 0xe6db99e5u)
    QM_MD5_STEP(H, c, d, a, b, x[15], 16, 0x1fa27cf8u)
    QM_MD5_STEP(H, b, c, d, a, x[2], 23, 0xc4ac5665u)

    QM_MD5_STEP(I, a, b, c, d, x[0], 6, 0xf4292244u)
    QM_MD5_STEP(I, d, a, b, c, x[7], 10, 0x432aff97u)
    QM_MD5_STEP(I, c, d, a, b, x[14], 15, 0xab9423a7u)
    QM_MD5_STEP(I, b, c, d, a, x[5], 21, 0xfc93a039u)
    QM_MD5_STEP(I, a, b, c, d, x[12], 6, 0x655b59c3u)
    QM_MD5_STEP(I, d, a, b, c, x[3], 10, 0x8f0ccc92u)
    QM_MD5_STEP(I, c, d, a, b, x[10], 15, 0xffeff47du)
    QM_MD5_STEP(I, b, c, d, a, x[1], 21, 0x85845dd1u)
    QM_MD5_STEP(I, a, b, c, d, x[8], 6, 0x6fa87e4fu)
    QM_MD5_STEP(I, d, a, b, c, x[15], 10, 0xfe2ce6e0u)
    QM_MD5_STEP(I, c, d, a, b, x[6], 15, 0xa3014314u)
    QM_MD5_STEP(I, b, c, d, a, x[13], 21, 0x4e0811a1u)
    QM_MD5_STEP(I, a, b, c, d, x[4], 6, 0xf7537e82u)
    QM_MD5_STEP(I, d, a, b, c, x[11], 10, 0xbd3af235u)
    QM_MD5_STEP(I, c, d, a, b, x[2], 15, 0x2ad7d2bbu)
    QM_MD5_STEP(I, b, c, d, a, x[9], 21, 0xeb86d391u)

    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
  }
}

#undef QM_MD5_STEP

std::size_t BufferedBytes(const MD5Context& context) { return (context.bitCount[0] >> 3) & 63; }

}  // namespace

void MD5Init(MD5Context& context) {
  std::memset(&context, 0, sizeof context);
  context.state[0] = 0x67452301u;
  context.state[1] = 0xefcdab89u;
  context.state[2] = 0x98badcfeu;
  context.state[3] = 0x10325476u;
}

void MD5Update(MD5Context& context, const std::uint8_t* data, std::size_t count) {
  if (count == 0) return;
  std::size_t buffered = BufferedBytes(context);
  byte_order::AddBitLength(context.bitCount[1], context.bitCount[0], count);

  byte_order::FeedBlocks(context.buffer, buffered, data, count,
                         [&context](const std::uint8_t* blocks, std::size_t n) {
                           ProcessBlocks(context.state, blocks, n);
                         });
}

void MD5Final(MD5Context& context, std::uint8_t digest[kMD5DigestSize]) {
  std::uint8_t lengthBytes[8];
  StoreLittleEndian32(lengthBytes, context.bitCount[0]);
  StoreLittleEndian32(lengthBytes + 4, context.bitCount[1]);
  std::size_t buffered = BufferedBytes(context);
  static const std::uint8_t kPadding[64] = {0x80};
  std::size_t padLength = buffered < 56 ? 56 - buffered : 120 - buffered;
  MD5Update(context, kPadding, padLength);
  MD5Update(context, lengthBytes, 8);
  for (int i = 0; i < 4; ++i) StoreLittleEndian32(digest + 4 * i, context.state[i]);
  std::memset(&context, 0, sizeof context);
}

}  // namespace quill
