#include <gtest/gtest.h>
#include <openssl/bn.h>

#include <functional>
#include <memory>
#include <string>

#include "crypto/big_int.h"
#include "crypto/limb_arith.h"
#include "test_support.h"

namespace quill {
namespace {

using test::Bytes;
using test::FromHex;
using test::ToHex;

using BN = std::unique_ptr<BIGNUM, decltype(&BN_free)>;
using BNContext = std::unique_ptr<BN_CTX, decltype(&BN_CTX_free)>;

BN NewBN() { return BN(BN_new(), &BN_free); }

TBigInt FromBigEndian(const Bytes& bytes) {
  TBigInt value;
  if (bytes.empty()) {
    const std::uint8_t zero = 0;
    value.LoadBigEndian(&zero, 1);
  } else {
    value.LoadBigEndian(bytes.data(), static_cast<int>(bytes.size()));
  }
  return value;
}

BN ToBN(const TBigInt& value) {
  TBigInt copy(value);
  Bytes bytes = copy.StoreBigEndian();
  BN bn(BN_bin2bn(bytes.data(), static_cast<int>(bytes.size()), nullptr), &BN_free);
  BN_set_negative(bn.get(), value.Sign() ? 0 : 1);
  return bn;
}

BN BNFromBytes(const Bytes& bytes) {
  return BN(BN_bin2bn(bytes.data(), static_cast<int>(bytes.size()), nullptr), &BN_free);
}

std::string BNHex(const BIGNUM* bn) {
  char* text = BN_bn2hex(bn);
  std::string out(text);
  OPENSSL_free(text);
  return out;
}

// A random magnitude of 1..maxBytes bytes; the top byte is sometimes forced to
// 0x01 (small top digit), 0x80 or 0xff, sometimes left random (possibly zero).
Bytes RandomMagnitude(test::RandomBytes& random, std::size_t maxBytes) {
  Bytes bytes = random.Take(1 + random.Below(maxBytes));
  const std::uint8_t tops[] = {0x01, 0x80, 0xff, bytes[0]};
  bytes[0] = tops[random.Below(4)];
  return bytes;
}

TEST(TBigInt, NewValueAndRecordOperations) {
  TBigInt value;
  EXPECT_EQ(value.Capacity(), 64);
  EXPECT_EQ(TBigInt(-3).Capacity(), 64);
  EXPECT_EQ(TBigInt(10).Capacity(), 10);
  EXPECT_TRUE(value.Sign());
  EXPECT_EQ(value.Used(), 0);

  Bytes digits = FromHex("01020300");
  TBigInt small(2);
  small.LoadBytes(digits.data(), 4);  // grows past its capacity
  EXPECT_EQ(small.Used(), 4);
  EXPECT_EQ(small.Digit(0), 1);
  EXPECT_EQ(small.Digit(3), 0);
  std::uint8_t out[8] = {};
  EXPECT_EQ(small.StoreBytes(out, 3), 3);
  EXPECT_EQ(ToHex(out, 3), "010203");
  small.ReverseBytes();
  EXPECT_EQ(small.StoreBytes(out, 8), 4);
  EXPECT_EQ(ToHex(out, 4), "00030201");
  small.Trim();  // drops nothing: the zero is now the lowest digit
  EXPECT_EQ(small.Used(), 4);

  TBigInt copy;
  copy.Copy(small);
  EXPECT_EQ(copy.Used(), 4);
  copy.Copy(copy);
  EXPECT_EQ(copy.Digit(1), 3);
  copy.Clear();
  EXPECT_EQ(copy.Used(), 0);
  EXPECT_EQ(copy.Digit(1), 0);
}

TEST(TBigInt, BigEndianConversionsKeepLowZeroBytesAndDropLeadingOnes) {
  const std::pair<std::string, std::string> cases[] = {
      {"0100", "0100"},        // lowest byte zero survives both ways
      {"00000500", "0500"},    // leading zeros dropped
      {"00", "00"},            // zero stays one zero byte
      {"0000", "00"},
      {"80000000000000000000", "80000000000000000000"},
      {"ff", "ff"},
  };
  for (const auto& [in, out] : cases) {
    TBigInt value = FromBigEndian(FromHex(in));
    EXPECT_EQ(ToHex(value.StoreBigEndian()), out) << in;
    EXPECT_EQ(ToHex(value.StoreBigEndian()), out) << in << " (second export)";
  }
}

TEST(TBigInt, ErrorsCarryTheirTexts) {
  TBigInt empty;
  TBigInt one = FromBigEndian({1});
  TBigInt zero = FromBigEndian({0});
  TBigInt moved = FromBigEndian({7});
  TBigInt taker(std::move(moved));
  TBigInt q, r;
  const std::pair<std::function<void()>, std::string> cases[] = {
      {[&] { empty.Trim(); }, "No Number"},
      {[&] { empty.ReverseBytes(); }, "No Number"},
      {[&] { TBigInt().LoadBigEndian(nullptr, 0); }, "No Number"},
      {[&] { TBigInt::Multiply(one, empty); }, "No Number"},
      {[&] { TBigInt::Divide(empty, one, q, r); }, "No Number"},
      {[&] { TBigInt::Divide(one, empty, q, r); }, "No Number"},
      {[&] { TBigInt::Divide(one, zero, q, r); }, "Division by zero"},
      {[&] { TBigInt::Remainder(zero, zero); }, "Division by zero"},
      {[&] { TBigInt(one).PowerAndMod(one, zero); }, "Division by zero"},
      {[&] { moved.Trim(); }, "Buffer not assigned"},
      {[&] { TBigInt::Compare(moved, one); }, "Buffer not assigned"},
      {[&] { limb_arith::Subtract({1}, {2}); }, "Subtraction error"},
      {[&] { limb_arith::Subtract({1}, {0, 1}); }, "Subtraction error"},
  };
  for (const auto& [action, text] : cases) {
    try {
      action();
      ADD_FAILURE() << "no error, expected " << text;
    } catch (const TBigIntError& error) {
      EXPECT_EQ(std::string(error.what()), text);
    }
  }
}

TEST(TBigInt, SmallPowers) {
  TBigInt value = FromBigEndian({3});
  value.PowerAndMod(FromBigEndian({5}), FromBigEndian({7}));
  EXPECT_EQ(ToHex(value.StoreBigEndian()), "05");

  for (const Bytes& modulus : {Bytes{7}, Bytes{1}, FromHex("ffffffffffffffffffff")}) {
    TBigInt any = FromBigEndian(FromHex("123456789abcdef0"));
    any.PowerAndMod(FromBigEndian({0, 0}), FromBigEndian(modulus));
    EXPECT_EQ(ToHex(any.StoreBigEndian()), "01");
  }
}

TEST(TBigInt, MultiplyMatchesOpenSSL) {
  test::RandomBytes random(40);
  BNContext bnContext(BN_CTX_new(), &BN_CTX_free);
  for (int round = 0; round < 300; ++round) {
    Bytes a = RandomMagnitude(random, round % 3 == 0 ? 4 : 150);
    Bytes b = RandomMagnitude(random, 150);
    if (round % 50 == 0) a = {1};
    if (round % 50 == 1) b = {0, 0};
    TBigInt product = TBigInt::Multiply(FromBigEndian(a), FromBigEndian(b));
    BN expected = NewBN();
    BN_mul(expected.get(), BNFromBytes(a).get(), BNFromBytes(b).get(), bnContext.get());
    ASSERT_EQ(BNHex(ToBN(product).get()), BNHex(expected.get())) << round;
    ASSERT_TRUE(product.Used() == 1 || product.Digit(product.Used() - 1) != 0) << "not trimmed";
  }
}

// Divisors of every length up to ~130 bytes, with small top digits (the
// normalisation case), dividends shorter than divisors, and divisor one.
TEST(TBigInt, DivideAndRemainderMatchOpenSSL) {
  test::RandomBytes random(41);
  BNContext bnContext(BN_CTX_new(), &BN_CTX_free);
  for (int round = 0; round < 600; ++round) {
    Bytes dividend = RandomMagnitude(random, 200);
    Bytes divisor = RandomMagnitude(random, round % 4 == 0 ? 9 : 130);
    if (round % 100 == 0) divisor = {0, 1};
    if (round % 100 == 1) dividend = {0};
    if (divisor.size() == 1 && divisor[0] == 0) divisor[0] = 1;
    TBigInt q, r;
    TBigInt::Divide(FromBigEndian(dividend), FromBigEndian(divisor), q, r);
    BN expectedQ = NewBN(), expectedR = NewBN();
    BN_div(expectedQ.get(), expectedR.get(), BNFromBytes(dividend).get(), BNFromBytes(divisor).get(),
           bnContext.get());
    ASSERT_EQ(BNHex(ToBN(q).get()), BNHex(expectedQ.get())) << round;
    ASSERT_EQ(BNHex(ToBN(r).get()), BNHex(expectedR.get())) << round;
    TBigInt rest = TBigInt::Remainder(FromBigEndian(dividend), FromBigEndian(divisor));
    ASSERT_EQ(TBigInt::Compare(rest, r), 0) << round;
  }
}

// Operands where the first quotient estimate is one too large even after the
// two-digit refinement, so the divisor has to be added back.
TEST(TBigInt, DivideCorrectsAnOverestimatedQuotientDigit) {
  limb_arith::Limbs dividend{0, 0, 0x8000000000000000u, 0x7fffffffffffffffu};
  limb_arith::Limbs divisor{1, 0, 0x8000000000000000u};
  limb_arith::Limbs q, r;
  limb_arith::Divide(dividend, divisor, q, r);
  // Check q * divisor + r == dividend and r < divisor.
  EXPECT_EQ(limb_arith::Compare(limb_arith::Add(limb_arith::Multiply(q, divisor), r), dividend), 0);
  EXPECT_LT(limb_arith::Compare(r, divisor), 0);
  EXPECT_EQ(q, (limb_arith::Limbs{0xfffffffffffffffeu}));
}

TEST(TBigInt, SignedAddSubtractCompareMatchOpenSSL) {
  test::RandomBytes random(42);
  for (int round = 0; round < 300; ++round) {
    Bytes a = RandomMagnitude(random, 40);
    Bytes b = round % 10 == 0 ? a : RandomMagnitude(random, 40);
    bool aNegative = random.Below(2) == 1;
    bool bNegative = random.Below(2) == 1;
    // Negative operands come from subtracting from zero.
    TBigInt zero = FromBigEndian({0});
    TBigInt x = aNegative ? TBigInt::Subtract(zero, FromBigEndian(a)) : FromBigEndian(a);
    TBigInt y = bNegative ? TBigInt::Subtract(zero, FromBigEndian(b)) : FromBigEndian(b);
    BN bx = BNFromBytes(a), by = BNFromBytes(b);
    BN_set_negative(bx.get(), aNegative);
    BN_set_negative(by.get(), bNegative);
    BN sum = NewBN(), difference = NewBN();
    BN_add(sum.get(), bx.get(), by.get());
    BN_sub(difference.get(), bx.get(), by.get());
    ASSERT_EQ(BNHex(ToBN(TBigInt::Add(x, y)).get()), BNHex(sum.get())) << round;
    ASSERT_EQ(BNHex(ToBN(TBigInt::Subtract(x, y)).get()), BNHex(difference.get())) << round;
    ASSERT_EQ(TBigInt::Compare(x, y), BN_cmp(bx.get(), by.get())) << round;
  }
}

// Bases larger than the modulus too (the base is not reduced first), odd and
// even moduli, exponents up to 512 bits.
TEST(TBigInt, PowerAndModMatchesOpenSSL) {
  test::RandomBytes random(43);
  BNContext bnContext(BN_CTX_new(), &BN_CTX_free);
  for (int round = 0; round < 60; ++round) {
    Bytes base = RandomMagnitude(random, 160);
    Bytes exponent = RandomMagnitude(random, 64);
    Bytes modulus = RandomMagnitude(random, 128);
    if (modulus.size() == 1 && modulus[0] < 2) modulus[0] = 2;
    TBigInt value = FromBigEndian(base);
    value.PowerAndMod(FromBigEndian(exponent), FromBigEndian(modulus));
    BN expected = NewBN();
    BN_mod_exp(expected.get(), BNFromBytes(base).get(), BNFromBytes(exponent).get(),
               BNFromBytes(modulus).get(), bnContext.get());
    ASSERT_EQ(BNHex(ToBN(value).get()), BNHex(expected.get())) << round;
  }
}

const char kGroup2Prime[] =
    "ffffffffffffffffc90fdaa22168c234c4c6628b80dc1cd129024e088a67cc74020bbea63b139b22514a08798e3404dd"
    "ef9519b3cd3a431b302b0a6df25f14374fe1356d6d51c245e485b576625e7ec6f44c42e9a637ed6b0bff5cb6f406b7ed"
    "ee386bfb5a899fa5ae9f24117c4b1fe649286651ece65381ffffffffffffffff";

// The Diffie-Hellman step of the SSH client: 2^x mod p for a 512-bit x.
TEST(TBigInt, GroupTwoExponentiationMatchesOpenSSL) {
  test::RandomBytes random(44);
  BNContext bnContext(BN_CTX_new(), &BN_CTX_free);
  Bytes prime = FromHex(kGroup2Prime);
  for (int round = 0; round < 3; ++round) {
    Bytes x = random.Take(64);
    TBigInt e = FromBigEndian({2});
    e.PowerAndMod(FromBigEndian(x), FromBigEndian(prime));
    BN expected = NewBN();
    BN two = BNFromBytes({2});
    BN_mod_exp(expected.get(), two.get(), BNFromBytes(x).get(), BNFromBytes(prime).get(), bnContext.get());
    ASSERT_EQ(BNHex(ToBN(e).get()), BNHex(expected.get())) << round;
  }
}

TEST(TBigInt, ModInverseMatchesOpenSSL) {
  BNContext bnContext(BN_CTX_new(), &BN_CTX_free);
  // 2^127 - 1 and the group 2 prime.
  const Bytes primes[] = {FromHex("7fffffffffffffffffffffffffffffff"), FromHex(kGroup2Prime)};
  test::RandomBytes random(45);
  for (const Bytes& prime : primes) {
    for (int round = 0; round < 3; ++round) {
      Bytes value = random.Take(prime.size() - 1);
      value[0] |= 1;
      TBigInt inverse = TBigInt::ModInverse(FromBigEndian(value), FromBigEndian(prime));
      BN expected = NewBN();
      BN_mod_inverse(expected.get(), BNFromBytes(value).get(), BNFromBytes(prime).get(), bnContext.get());
      ASSERT_EQ(BNHex(ToBN(inverse).get()), BNHex(expected.get()));
    }
  }
  EXPECT_THROW(TBigInt::ModInverse(FromBigEndian({3}), FromBigEndian({1})), TBigIntError);
}

TEST(TBigInt, RandomFillGivesFreshDigits) {
  TBigInt a, b;
  a.RandomFill(64);
  b.RandomFill(64);
  EXPECT_EQ(a.Used(), 64);
  EXPECT_EQ(b.Used(), 64);
  EXPECT_NE(TBigInt::Compare(a, b), 0);
}

}  // namespace
}  // namespace quill
