#include "crypto/des.h"

#include <array>

#include "crypto/byte_order.h"
#include "crypto/bytes.h"
#include "crypto/des_tables.h"

namespace quill {

namespace {

using byte_order::LoadBigEndian32;
using byte_order::Rotl;
using byte_order::Rotr;
using byte_order::StoreBigEndian32;

// One table per S-box, merged with the P permutation: entry v is P applied to
// S-box i's output for the 6-bit input v, rotated left by one bit because the
// block halves are kept rotated that way between the initial and final
// permutations.
using SPTable = std::array<std::array<std::uint32_t, 64>, 8>;

constexpr SPTable BuildSPTables() {
  SPTable tables{};
  for (int box = 0; box < 8; ++box) {
    for (int v = 0; v < 64; ++v) {
      int row = ((v >> 4) & 2) | (v & 1);
      int col = (v >> 1) & 15;
      std::uint32_t sOut = static_cast<std::uint32_t>(des_tables::kSBoxes[box][row * 16 + col])
                           << (28 - 4 * box);
      std::uint32_t permuted = 0;
      for (int j = 0; j < 32; ++j) {
        if (sOut & (0x80000000u >> (des_tables::kP[j] - 1))) permuted |= 0x80000000u >> j;
      }
      tables[box][v] = Rotl(permuted, 1);
    }
  }
  return tables;
}

constexpr SPTable kSP = BuildSPTables();

// Standard key schedule. Each round key's eight 6-bit groups are split over two
// words, groups 1, 3, 5, 7 in the first and 2, 4, 6, 8 in the second, one group
// per byte, to line up with how the round function cuts the expanded half.
void DESInit(DESContext& context, const std::uint8_t key[kDESKeySize], bool encrypting) {
  auto keyBit = [key](int n) { return (key[(n - 1) / 8] >> (7 - (n - 1) % 8)) & 1; };
  std::uint8_t cd[56];
  for (int i = 0; i < 56; ++i) cd[i] = static_cast<std::uint8_t>(keyBit(des_tables::kPC1[i]));

  std::uint32_t roundKeys[32];
  for (int round = 0; round < 16; ++round) {
    for (int s = 0; s < des_tables::kLeftShifts[round]; ++s) {
      std::uint8_t c0 = cd[0], d0 = cd[28];
      for (int i = 0; i < 27; ++i) {
        cd[i] = cd[i + 1];
        cd[28 + i] = cd[29 + i];
      }
      cd[27] = c0;
      cd[55] = d0;
    }
    std::uint32_t groups[8] = {};
    for (int i = 0; i < 48; ++i) {
      groups[i / 6] = (groups[i / 6] << 1) | cd[des_tables::kPC2[i] - 1];
    }
    roundKeys[2 * round] = (groups[0] << 24) | (groups[2] << 16) | (groups[4] << 8) | groups[6];
    roundKeys[2 * round + 1] = (groups[1] << 24) | (groups[3] << 16) | (groups[5] << 8) | groups[7];
  }
  for (int round = 0; round < 16; ++round) {
    int from = encrypting ? round : 15 - round;
    context.subkeys[2 * round] = roundKeys[2 * from];
    context.subkeys[2 * round + 1] = roundKeys[2 * from + 1];
  }
  context.encrypting = encrypting;
}

// Sixteen rounds on halves already through the initial permutation (and kept
// rotated left by one bit).
inline void DESRounds(const std::uint32_t* keys, std::uint32_t& left, std::uint32_t& right) {
  // One mask per word leaves a 6-bit table index in each byte.
  auto f = [](std::uint32_t half, const std::uint32_t* k) {
    std::uint32_t w = (Rotr(half, 4) ^ k[0]) & 0x3f3f3f3fu;
    std::uint32_t out = kSP[6][w & 0xff] | kSP[4][(w >> 8) & 0xff] | kSP[2][(w >> 16) & 0xff] |
                        kSP[0][w >> 24];
    w = (half ^ k[1]) & 0x3f3f3f3fu;
    return out | kSP[7][w & 0xff] | kSP[5][(w >> 8) & 0xff] | kSP[3][(w >> 16) & 0xff] |
           kSP[1][w >> 24];
  };
  for (int round = 0; round < 16; round += 2, keys += 4) {
    left ^= f(right, keys);
    right ^= f(left, keys + 2);
  }
}

// Exchanges the bits of a selected by mask << shift with the bits of b
// selected by mask.
inline void SwapBits(std::uint32_t& a, std::uint32_t& b, int shift, std::uint32_t mask) {
  std::uint32_t t = ((a >> shift) ^ b) & mask;
  b ^= t;
  a ^= t << shift;
}

// The initial permutation by bit swaps; leaves both halves rotated left by one.
inline void InitialPermutation(std::uint32_t& left, std::uint32_t& right) {
  SwapBits(left, right, 4, 0x0f0f0f0fu);
  SwapBits(left, right, 16, 0x0000ffffu);
  SwapBits(right, left, 2, 0x33333333u);
  SwapBits(right, left, 8, 0x00ff00ffu);
  right = Rotl(right, 1);
  SwapBits(left, right, 0, 0xaaaaaaaau);
  left = Rotl(left, 1);
}

// The final permutation, undoing InitialPermutation; the halves come in as the
// rounds leave them and go out in block order (right first).
inline void FinalPermutation(std::uint32_t& left, std::uint32_t& right) {
  right = Rotr(right, 1);
  SwapBits(left, right, 0, 0xaaaaaaaau);
  left = Rotr(left, 1);
  SwapBits(left, right, 8, 0x00ff00ffu);
  SwapBits(left, right, 2, 0x33333333u);
  SwapBits(right, left, 16, 0x0000ffffu);
  SwapBits(right, left, 4, 0x0f0f0f0fu);
}

// The three DES steps. The final permutation of one step and the initial
// permutation of the next cancel out, leaving only the swap of the halves.
inline void TripleDESBlock(const TripleDESContext& context, std::uint8_t block[kDESBlockSize]) {
  std::uint32_t left = LoadBigEndian32(block);
  std::uint32_t right = LoadBigEndian32(block + 4);
  InitialPermutation(left, right);
  DESRounds(context.stages[0].subkeys, left, right);
  DESRounds(context.stages[1].subkeys, right, left);
  DESRounds(context.stages[2].subkeys, left, right);
  FinalPermutation(left, right);
  StoreBigEndian32(block, right);
  StoreBigEndian32(block + 4, left);
}

}  // namespace

void TripleDESInit(TripleDESContext& context, const std::uint8_t key1[kDESKeySize],
                   const std::uint8_t key2[kDESKeySize], const std::uint8_t key3[kDESKeySize],
                   CipherDirection direction) {
  if (direction == CipherDirection::Encrypting) {
    DESInit(context.stages[0], key1, true);
    DESInit(context.stages[1], key2, false);
    DESInit(context.stages[2], key3, true);
  } else {
    DESInit(context.stages[0], key3, false);
    DESInit(context.stages[1], key2, true);
    DESInit(context.stages[2], key1, false);
  }
}

void TripleDESCBCBlock(const TripleDESContext& context, const std::uint8_t chain[kDESBlockSize],
                       std::uint8_t block[kDESBlockSize]) {
  if (context.stages[0].encrypting) {
    XorBytes(block, chain, kDESBlockSize);
    TripleDESBlock(context, block);
  } else {
    TripleDESBlock(context, block);
    XorBytes(block, chain, kDESBlockSize);
  }
}

}  // namespace quill
