#include <gtest/gtest.h>
#include <openssl/des.h>
#include <openssl/evp.h>

#include <algorithm>

#include "crypto/des.h"
#include "test_support.h"

namespace quill {
namespace {

using test::Bytes;
using test::FromHex;
using test::ToHex;

TripleDESContext MakeContext(const Bytes& key24, CipherDirection direction) {
  TripleDESContext context;
  TripleDESInit(context, key24.data(), key24.data() + 8, key24.data() + 16, direction);
  return context;
}

// CBC over data, one block per call, the caller carrying the chaining value
// as the SSH packet layer does; chain is updated for the next call.
void CBC(const TripleDESContext& context, bool encrypting, std::uint8_t chain[8], std::uint8_t* data,
         std::size_t blocks) {
  for (std::size_t i = 0; i < blocks; ++i) {
    std::uint8_t* block = data + 8 * i;
    std::uint8_t input[8];
    std::copy(block, block + 8, input);
    TripleDESCBCBlock(context, chain, block);
    std::copy(encrypting ? block : input, (encrypting ? block : input) + 8, chain);
  }
}

Bytes OpenSSLTripleDESCBC(const Bytes& key24, const Bytes& iv, const Bytes& data, bool encrypting) {
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  EXPECT_EQ(EVP_CipherInit_ex(context, EVP_des_ede3_cbc(), nullptr, key24.data(), iv.data(),
                              encrypting ? 1 : 0),
            1);
  EVP_CIPHER_CTX_set_padding(context, 0);
  Bytes out(data.size());
  int length = 0;
  EXPECT_EQ(EVP_CipherUpdate(context, out.data(), &length, data.data(), static_cast<int>(data.size())), 1);
  EXPECT_EQ(static_cast<std::size_t>(length), data.size());
  EVP_CIPHER_CTX_free(context);
  return out;
}

Bytes OpenSSLSingleDES(const Bytes& key8, const Bytes& block) {
  DES_cblock key;
  std::copy(key8.begin(), key8.end(), key);
  DES_key_schedule schedule;
  DES_set_key_unchecked(&key, &schedule);
  DES_cblock in, out;
  std::copy(block.begin(), block.end(), in);
  DES_ecb_encrypt(&in, &out, &schedule, DES_ENCRYPT);
  return Bytes(out, out + 8);
}

// The FIPS 81 example: "Now is t" under 0123456789abcdef. With three equal keys
// EDE reduces to one DES encryption.
TEST(TripleDES, EqualKeysEncryptLikeSingleDES) {
  Bytes key = FromHex("0123456789abcdef0123456789abcdef0123456789abcdef");
  Bytes block = FromHex("4e6f772069732074");
  std::uint8_t zeroChain[8] = {};
  TripleDESCBCBlock(MakeContext(key, CipherDirection::Encrypting), zeroChain, block.data());
  EXPECT_EQ(ToHex(block), "3fa40e8a984d4815");

  test::RandomBytes random(10);
  for (int round = 0; round < 200; ++round) {
    Bytes key8 = random.Take(8);
    Bytes key24 = key8;
    key24.insert(key24.end(), key8.begin(), key8.end());
    key24.insert(key24.end(), key8.begin(), key8.end());
    Bytes plain = random.Take(8);
    Bytes ours = plain;
    TripleDESCBCBlock(MakeContext(key24, CipherDirection::Encrypting), zeroChain, ours.data());
    ASSERT_EQ(ours, OpenSSLSingleDES(key8, plain)) << round;
  }
}

TEST(TripleDES, ParityBitsOfTheKeyAreIgnored) {
  test::RandomBytes random(11);
  Bytes key = random.Take(24);
  Bytes flipped = key;
  for (auto& b : flipped) b ^= 1;
  Bytes a = random.Take(8);
  Bytes b = a;
  std::uint8_t zeroChain[8] = {};
  TripleDESCBCBlock(MakeContext(key, CipherDirection::Encrypting), zeroChain, a.data());
  TripleDESCBCBlock(MakeContext(flipped, CipherDirection::Encrypting), zeroChain, b.data());
  EXPECT_EQ(a, b);
}

// Random keys, IVs and lengths; each message is cut into two "packets" at a
// random block, the chaining value carried across by the caller. Encrypting
// matches OpenSSL's des-ede3-cbc and decrypting gives the plaintext back.
TEST(TripleDES, CbcBothWaysMatchesOpenSSLWithChainingAcrossCalls) {
  test::RandomBytes random(12);
  for (int round = 0; round < 100; ++round) {
    Bytes key = random.Take(24);
    Bytes iv = random.Take(8);
    std::size_t blocks = 1 + random.Below(40);
    Bytes plain = random.Take(8 * blocks);
    std::size_t firstPacket = random.Below(blocks + 1);

    Bytes cipher = plain;
    std::uint8_t chain[8];
    std::copy(iv.begin(), iv.end(), chain);
    TripleDESContext encryptor = MakeContext(key, CipherDirection::Encrypting);
    CBC(encryptor, true, chain, cipher.data(), firstPacket);
    CBC(encryptor, true, chain, cipher.data() + 8 * firstPacket, blocks - firstPacket);
    ASSERT_EQ(cipher, OpenSSLTripleDESCBC(key, iv, plain, true)) << round;

    Bytes back = cipher;
    std::copy(iv.begin(), iv.end(), chain);
    TripleDESContext decryptor = MakeContext(key, CipherDirection::Decrypting);
    CBC(decryptor, false, chain, back.data(), firstPacket);
    CBC(decryptor, false, chain, back.data() + 8 * firstPacket, blocks - firstPacket);
    ASSERT_EQ(back, plain) << round;
    ASSERT_EQ(OpenSSLTripleDESCBC(key, iv, cipher, false), plain) << round;
  }
}

TEST(TripleDES, BlockCallLeavesTheChainingValueAlone) {
  Bytes key = FromHex("000102030405060708090a0b0c0d0e0f1011121314151617");
  std::uint8_t chain[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  std::uint8_t block[8] = {};
  TripleDESCBCBlock(MakeContext(key, CipherDirection::Encrypting), chain, block);
  EXPECT_EQ(ToHex(chain, 8), "0102030405060708");
}

}  // namespace
}  // namespace quill
