#include <gtest/gtest.h>
#include <openssl/md5.h>
#include <openssl/sha.h>

#include <algorithm>
#include <string>

#include "crypto/md5.h"
#include "crypto/sha1.h"
#include "crypto/sha1_block.h"
#include "crypto/sha256.h"
#include "test_support.h"

namespace quill {
namespace {

using test::Bytes;
using test::FromText;
using test::ToHex;

Bytes OurSHA1(const Bytes& data) {
  Bytes digest(kSHA1DigestSize);
  SHA1Digest(data.data(), data.size(), digest.data());
  return digest;
}

Bytes OurMD5(const Bytes& data) {
  MD5Context context;
  MD5Init(context);
  MD5Update(context, data.data(), data.size());
  Bytes digest(kMD5DigestSize);
  MD5Final(context, digest.data());
  return digest;
}

Bytes OurSHA256(const Bytes& data) {
  Bytes digest(kSHA256DigestSize);
  SHA256Digest(data.data(), data.size(), digest.data());
  return digest;
}

const std::string kTwoBlockText = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
const Bytes kMillionA(1000000, 'a');

TEST(SHA1, Fips180Vectors) {
  EXPECT_EQ(ToHex(OurSHA1(FromText("abc"))), "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_EQ(ToHex(OurSHA1(FromText(kTwoBlockText))), "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
  EXPECT_EQ(ToHex(OurSHA1(kMillionA)), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
  EXPECT_EQ(ToHex(OurSHA1({})), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}

TEST(MD5, Rfc1321Vectors) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& [text, digest] : cases) EXPECT_EQ(ToHex(OurMD5(FromText(text))), digest) << text;
}

TEST(SHA256, Fips180_2Vectors) {
  EXPECT_EQ(ToHex(OurSHA256(FromText("abc"))),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(ToHex(OurSHA256(FromText(kTwoBlockText))),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  EXPECT_EQ(ToHex(OurSHA256(kMillionA)),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
  EXPECT_EQ(ToHex(OurSHA256({})),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

// Every length around the padding boundaries (55, 56, 63, 64, 65 ...) and up to
// several blocks, against OpenSSL.
TEST(Hashes, EveryShortLengthMatchesOpenSSL) {
  test::RandomBytes random(1);
  for (std::size_t n = 0; n <= 300; ++n) {
    Bytes data = random.Take(n);
    Bytes sha1(SHA_DIGEST_LENGTH), md5(MD5_DIGEST_LENGTH), sha256(SHA256_DIGEST_LENGTH);
    SHA1(data.data(), n, sha1.data());
    MD5(data.data(), n, md5.data());
    SHA256(data.data(), n, sha256.data());
    ASSERT_EQ(OurSHA1(data), sha1) << n;
    ASSERT_EQ(OurMD5(data), md5) << n;
    ASSERT_EQ(OurSHA256(data), sha256) << n;
  }
}

// Data fed in pieces of random sizes (0 included) hashes as if fed at once.
TEST(Hashes, RandomSplitsMatchOpenSSL) {
  test::RandomBytes random(2);
  for (int round = 0; round < 200; ++round) {
    Bytes data = random.Take(random.Below(2000));
    SHA1Context sha1;
    MD5Context md5;
    SHA1Init(sha1);
    MD5Init(md5);
    std::size_t pos = 0;
    while (pos < data.size()) {
      std::size_t piece = random.Below(random.Below(2) ? 8 : 200);
      if (piece > data.size() - pos) piece = data.size() - pos;
      SHA1Update(sha1, data.data() + pos, piece);
      MD5Update(md5, data.data() + pos, piece);
      pos += piece;
    }
    Bytes ours1(kSHA1DigestSize), ours5(kMD5DigestSize);
    SHA1Final(sha1, ours1.data());
    MD5Final(md5, ours5.data());
    Bytes ref1(SHA_DIGEST_LENGTH), ref5(MD5_DIGEST_LENGTH);
    SHA1(data.data(), data.size(), ref1.data());
    MD5(data.data(), data.size(), ref5.data());
    ASSERT_EQ(ours1, ref1) << "round " << round;
    ASSERT_EQ(ours5, ref5) << "round " << round;
  }
}

TEST(SHA1, FinalClearsTheContext) {
  SHA1Context context;
  SHA1Init(context);
  Bytes data = FromText("secret material that must not stay behind");
  SHA1Update(context, data.data(), data.size());
  std::uint8_t digest[kSHA1DigestSize];
  SHA1Final(context, digest);
  const auto* raw = reinterpret_cast<const std::uint8_t*>(&context);
  for (std::size_t i = 0; i < sizeof context; ++i) ASSERT_EQ(raw[i], 0) << i;
}

// The dispatching block function may use the processor's SHA instructions;
// the portable one must agree with it on every input.
TEST(SHA1, PortableBlocksAgreeWithDispatch) {
  test::RandomBytes random(3);
  for (int round = 0; round < 50; ++round) {
    std::size_t blocks = 1 + random.Below(20);
    Bytes data = random.Take(64 * blocks);
    std::uint32_t a[5] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};
    std::uint32_t b[5];
    std::copy(a, a + 5, b);
    SHA1ProcessBlocks(a, data.data(), blocks);
    SHA1ProcessBlocksPortable(b, data.data(), blocks);
    ASSERT_TRUE(std::equal(a, a + 5, b)) << round;
  }
}

}  // namespace
}  // namespace quill
