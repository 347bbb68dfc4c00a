// DSA verification (FIPS 186-2) built from TBigInt operations the way the SSH
// client checks an ssh-dss host key signature, against signatures made by
// OpenSSL with a fresh 1024-bit key.
#include <gtest/gtest.h>
#include <openssl/dsa.h>
#include <openssl/sha.h>

#include <memory>

#include "crypto/big_int.h"
#include "test_support.h"

namespace quill {
namespace {

using test::Bytes;

Bytes BNBytes(const BIGNUM* bn) {
  Bytes out(static_cast<std::size_t>(BN_num_bytes(bn)));
  BN_bn2bin(bn, out.data());
  return out;
}

TBigInt FromBigEndian(const Bytes& bytes) {
  TBigInt value;
  value.LoadBigEndian(bytes.data(), static_cast<int>(bytes.size()));
  return value;
}

struct DSAKey {
  Bytes p, q, g, y;
};

bool Verify(const DSAKey& key, const Bytes& r, const Bytes& s, const Bytes& digest) {
  TBigInt p = FromBigEndian(key.p), q = FromBigEndian(key.q);
  TBigInt rValue = FromBigEndian(r), sValue = FromBigEndian(s);
  const std::uint8_t zeroByte = 0;
  TBigInt zero;
  zero.LoadBytes(&zeroByte, 1);
  for (const TBigInt* part : {&rValue, &sValue}) {
    if (TBigInt::Compare(*part, zero) <= 0 || TBigInt::Compare(*part, q) >= 0) return false;
  }
  TBigInt w = TBigInt::ModInverse(sValue, q);
  TBigInt u1 = TBigInt::Remainder(TBigInt::Multiply(FromBigEndian(digest), w), q);
  TBigInt u2 = TBigInt::Remainder(TBigInt::Multiply(rValue, w), q);
  TBigInt a = FromBigEndian(key.g);
  a.PowerAndMod(u1, p);
  TBigInt b = FromBigEndian(key.y);
  b.PowerAndMod(u2, p);
  TBigInt v = TBigInt::Remainder(TBigInt::Remainder(TBigInt::Multiply(a, b), p), q);
  return TBigInt::Compare(v, rValue) == 0;
}

struct Signature {
  Bytes digest, r, s;
};

class DSAVerify : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::unique_ptr<DSA, decltype(&DSA_free)> dsa(DSA_new(), &DSA_free);
    ASSERT_EQ(DSA_generate_parameters_ex(dsa.get(), 1024, nullptr, 0, nullptr, nullptr, nullptr), 1);
    ASSERT_EQ(DSA_generate_key(dsa.get()), 1);
    const BIGNUM *p, *q, *g, *y;
    DSA_get0_pqg(dsa.get(), &p, &q, &g);
    DSA_get0_key(dsa.get(), &y, nullptr);
    key_ = {BNBytes(p), BNBytes(q), BNBytes(g), BNBytes(y)};
    test::RandomBytes random(50);
    for (int i = 0; i < 4; ++i) {
      Bytes exchangeHash = random.Take(20);
      Bytes digest(SHA_DIGEST_LENGTH);
      SHA1(exchangeHash.data(), exchangeHash.size(), digest.data());
      std::unique_ptr<DSA_SIG, decltype(&DSA_SIG_free)> sig(
          DSA_do_sign(digest.data(), static_cast<int>(digest.size()), dsa.get()), &DSA_SIG_free);
      ASSERT_NE(sig, nullptr);
      const BIGNUM *r, *s;
      DSA_SIG_get0(sig.get(), &r, &s);
      signatures_.push_back({digest, BNBytes(r), BNBytes(s)});
    }
  }
  static DSAKey key_;
  static std::vector<Signature> signatures_;
};

DSAKey DSAVerify::key_;
std::vector<Signature> DSAVerify::signatures_;

TEST_F(DSAVerify, GoodSignaturesPass) {
  ASSERT_EQ(key_.p.size(), 128u);
  ASSERT_EQ(key_.q.size(), 20u);
  for (const Signature& sig : signatures_) EXPECT_TRUE(Verify(key_, sig.r, sig.s, sig.digest));
}

TEST_F(DSAVerify, OneFlippedBitFails) {
  test::RandomBytes random(51);
  for (const Signature& sig : signatures_) {
    for (int field = 0; field < 4; ++field) {
      Signature changed = sig;
      DSAKey key = key_;
      Bytes& target = field == 0 ? changed.r : field == 1 ? changed.s : field == 2 ? changed.digest : key.y;
      std::size_t bit = random.Below(target.size() * 8);
      target[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
      EXPECT_FALSE(Verify(key, changed.r, changed.s, changed.digest)) << "field " << field << " bit " << bit;
    }
  }
}

TEST_F(DSAVerify, OutOfRangeRAndSFail) {
  const Signature& sig = signatures_.front();
  EXPECT_FALSE(Verify(key_, key_.q, sig.s, sig.digest));
  EXPECT_FALSE(Verify(key_, sig.r, Bytes{0}, sig.digest));
}

}  // namespace
}  // namespace quill
