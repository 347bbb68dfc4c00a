#include <gtest/gtest.h>
#include <openssl/md5.h>

#include "crypto/random.h"
#include "test_support.h"

namespace quill {
namespace {

using test::Bytes;
using test::FromHex;
using test::ToHex;

// Feedback from bits 31, 6, 4, 2, 1, 0; output bit 0 of the new register,
// first bit most significant. Worked out by hand from 0x12345678.
TEST(TShiftRegisterRandom, StepsFromAKnownRegister) {
  TShiftRegisterRandom shiftRegister(0x12345678u);
  std::uint8_t out[4];
  shiftRegister.FillBytes(out, 4);
  EXPECT_EQ(ToHex(out, 4), "3cd45890");
}

TEST(TShiftRegisterRandom, EachSeedingMovesTheCounter) {
  std::uint8_t a[16], b[16];
  TShiftRegisterRandom first;
  TShiftRegisterRandom second;  // same millisecond, almost surely
  first.FillBytes(a, 16);
  second.FillBytes(b, 16);
  EXPECT_NE(ToHex(a, 16), ToHex(b, 16));
}

Bytes MD5Of(const Bytes& seed, std::uint32_t counter) {
  Bytes input = seed;
  for (int i = 0; i < 4; ++i) input.push_back(static_cast<std::uint8_t>(counter >> (8 * i)));
  Bytes digest(MD5_DIGEST_LENGTH);
  MD5(input.data(), input.size(), digest.data());
  return digest;
}

// 20 bytes are one whole digest and the first 4 of the next; the counter goes
// on from there on the next call, least significant byte first.
TEST(TRandomGenerator, StreamIsMD5OfSeedAndCounter) {
  Bytes seed = FromHex("000102030405060708090a0b0c0d0e0f");
  TRandomGenerator generator(seed.data());
  Bytes first(20), second(16);
  generator.RandomBytes(first.data(), first.size());
  generator.RandomBytes(second.data(), second.size());
  Bytes expected = MD5Of(seed, 0);
  Bytes next = MD5Of(seed, 1);
  expected.insert(expected.end(), next.begin(), next.begin() + 4);
  EXPECT_EQ(first, expected);
  EXPECT_EQ(second, MD5Of(seed, 2));
}

TEST(TRandomGenerator, GeneratorsMadeTogetherDiffer) {
  TRandomGenerator a;
  TRandomGenerator b;
  Bytes x(32), y(32);
  a.RandomBytes(x.data(), x.size());
  b.RandomBytes(y.data(), y.size());
  EXPECT_NE(x, y);
}

}  // namespace
}  // namespace quill
