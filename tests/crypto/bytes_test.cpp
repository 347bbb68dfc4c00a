#include <gtest/gtest.h>

#include <string>

#include "crypto/bytes.h"
#include "test_support.h"

namespace quill {
namespace {

using test::Bytes;
using test::ToHex;

// The 1024-bit MODP group 2 prime (RFC 2409), as the SSH client holds it:
// two zero digits, then 256 lowercase digits.
const std::string kGroup2PrimeText =
    "00"
    "ffffffffffffffffc90fdaa22168c234c4c6628b80dc1cd129024e088a67cc74020bbea63b139b22514a08798e3404dd"
    "ef9519b3cd3a431b302b0a6df25f14374fe1356d6d51c245e485b576625e7ec6f44c42e9a637ed6b0bff5cb6f406b7ed"
    "ee386bfb5a899fa5ae9f24117c4b1fe649286651ece65381ffffffffffffffff";

struct HexCase {
  std::string text;
  std::size_t size;
  std::string bytes;  // as hex
  bool ok;
};

TEST(HexToBytes, Cases) {
  const HexCase cases[] = {
      {"0A:ff", 2, "0aff", true},           // separator skipped, both letter cases
      {"0A:ff", 1, "0a", true},             // stops at size
      {"abc", 2, "ab0c", true},             // a lone last digit is a byte of its own
      {"0a", 3, "0a0000", false},           // digits run out before min(2, 3) bytes
      {"", 3, "000000", true},              // no digits: nothing to fill
      {"xyz 12 ", 1, "12", true},           // non-digits anywhere are skipped
      {"DEADbeef", 4, "deadbeef", true},
  };
  for (const HexCase& c : cases) {
    Bytes out(c.size, 0xee);
    EXPECT_EQ(HexToBytes(c.text, out.data(), c.size), c.ok) << c.text;
    EXPECT_EQ(ToHex(out), c.bytes) << c.text;
  }
}

TEST(HexToBytes, GroupPrimeGivesItsBytesThenReportsTheShortText) {
  ASSERT_EQ(kGroup2PrimeText.size(), 258u);
  Bytes out(300, 0xee);
  EXPECT_FALSE(HexToBytes(kGroup2PrimeText, out.data(), out.size()));
  EXPECT_EQ(ToHex(out.data(), 129), kGroup2PrimeText);
  for (std::size_t i = 129; i < out.size(); ++i) ASSERT_EQ(out[i], 0) << i;
}

TEST(XorBytes, EveryLengthAndAlignment) {
  test::RandomBytes random(30);
  for (std::size_t offset = 0; offset < 4; ++offset) {
    for (std::size_t n = 0; n <= 19; ++n) {
      Bytes a = random.Take(n + offset);
      Bytes b = random.Take(n + offset);
      Bytes expected = a;
      for (std::size_t i = offset; i < n + offset; ++i) expected[i] ^= b[i];
      XorBytes(a.data() + offset, b.data() + offset, n);
      ASSERT_EQ(a, expected) << n << " at " << offset;
    }
  }
}

}  // namespace
}  // namespace quill
