#include "crypto/sha1_block.h"

#include "crypto/byte_order.h"

namespace quill {

using byte_order::LoadBigEndian32;
using byte_order::Rotl;

void SHA1ProcessBlocksPortable(std::uint32_t state[5], const std::uint8_t* blocks,
                               std::size_t count) {
  for (; count > 0; --count, blocks += 64) {
    std::uint32_t w[16];
    for (int i = 0; i < 16; ++i) w[i] = LoadBigEndian32(blocks + 4 * i);
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
    // The message schedule is kept in a ring of 16 words.
    auto schedule = [&w](int t) {
      std::uint32_t v = Rotl(w[(t + 13) & 15] ^ w[(t + 8) & 15] ^ w[(t + 2) & 15] ^ w[t & 15], 1);
      w[t & 15] = v;
      return v;
    };
    auto step = [&](std::uint32_t f, std::uint32_t k, std::uint32_t word) {
      std::uint32_t t = Rotl(a, 5) + f + e + k + word;
      e = d;
      d = c;
      c = Rotl(b, 30);
      b = a;
      a = t;
    };
    for (int t = 0; t < 16; ++t) step(d ^ (b & (c ^ d)), 0x5A827999u, w[t]);
    for (int t = 16; t < 20; ++t) step(d ^ (b & (c ^ d)), 0x5A827999u, schedule(t));
    for (int t = 20; t < 40; ++t) step(b ^ c ^ d, 0x6ED9EBA1u, schedule(t));
    for (int t = 40; t < 60; ++t) step((b & c) | (d & (b | c)), 0x8F1BBCDCu, schedule(t));
    for (int t = 60; t < 80; ++t) step(b ^ c ^ d, 0xCA62C1D6u, schedule(t));
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
  }
}

#if !defined(__x86_64__)
// Elsewhere the portable form is the only one (x86-64: sha1_block_x86.cpp).
void SHA1ProcessBlocks(std::uint32_t state[5], const std::uint8_t* blocks, std::size_t count) {
  SHA1ProcessBlocksPortable(state, blocks, count);
}
#endif

}  // namespace quill
