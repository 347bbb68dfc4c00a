#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "crypto/hmac.h"
#include "test_support.h"

namespace quill {
namespace {

using test::Bytes;
using test::FromHex;
using test::FromText;
using test::ToHex;

Bytes OurHmac(const Bytes& key, const Bytes& data) {
  std::uint8_t inner[kHmacPadSize], outer[kHmacPadSize];
  BuildHmacPads(key.data(), inner, outer);
  Bytes mac(kSHA1DigestSize);
  HmacSha1(data.data(), data.size(), inner, outer, mac.data());
  return mac;
}

// The RFC 2202 cases whose key is 20 bytes long.
TEST(HmacSha1, Rfc2202VectorsWithTwentyByteKeys) {
  EXPECT_EQ(ToHex(OurHmac(Bytes(20, 0x0b), FromText("Hi There"))),
            "b617318655057264e28bc0b6fb378c8ef146be00");
  EXPECT_EQ(ToHex(OurHmac(Bytes(20, 0xaa), Bytes(50, 0xdd))),
            "125d7342b9ac11cd91a39af48aa17b4f63f175d3");
  EXPECT_EQ(ToHex(OurHmac(Bytes(20, 0x0c), FromText("Test With Truncation"))),
            "4c1a03424b55e07fe7f27be1d58bb9324a9a5a04");
}

TEST(HmacSha1, PadsAreKeyXorConstantsThenConstants) {
  Bytes key = FromHex("000102030405060708090a0b0c0d0e0f10111213");
  std::uint8_t inner[kHmacPadSize], outer[kHmacPadSize];
  BuildHmacPads(key.data(), inner, outer);
  for (std::size_t i = 0; i < kHmacPadSize; ++i) {
    std::uint8_t k = i < 20 ? static_cast<std::uint8_t>(i) : 0;
    ASSERT_EQ(inner[i], k ^ 0x36) << i;
    ASSERT_EQ(outer[i], k ^ 0x5c) << i;
  }
}

TEST(HmacSha1, RandomKeysAndLengthsMatchOpenSSL) {
  test::RandomBytes random(20);
  for (int round = 0; round < 200; ++round) {
    Bytes key = random.Take(20);
    Bytes data = random.Take(random.Below(round < 100 ? 200 : 35000));
    Bytes reference(EVP_MAX_MD_SIZE);
    unsigned length = 0;
    HMAC(EVP_sha1(), key.data(), 20, data.data(), data.size(), reference.data(), &length);
    reference.resize(length);
    ASSERT_EQ(OurHmac(key, data), reference) << round;
  }
}

}  // namespace
}  // namespace quill
