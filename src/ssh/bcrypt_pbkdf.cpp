#include "ssh/bcrypt_pbkdf.h"

#include <openssl/sha.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "ssh/openssl_support.h"
#include "ssh/wire_format.h"

namespace quill {
namespace {

constexpr size_t kHashSize = 32;
constexpr char kMagic[] = "OxychromaticBlowfishSwatDynamite";

class Blowfish {
 public:
  Blowfish() { std::copy(std::begin(kBlowfishPi), std::end(kBlowfishPi), state_.begin()); }
  ~Blowfish() { WipeBytes(state_.data(), sizeof state_); }

  void Encipher(uint32_t& left, uint32_t& right) const {
    const uint32_t* p = state_.data();
    uint32_t l = left ^ p[0], r = right;
    for (int i = 1; i <= 16; i += 2) {
      r ^= F(l) ^ p[i];
      l ^= F(r) ^ p[i + 1];
    }
    left = r ^ p[17];
    right = l;
  }

  // The salted key schedule; with an empty salt, the plain one of expand0.
  void Expand(std::span<const uint8_t> salt, std::span<const uint8_t> key) {
    size_t at = 0;
    for (size_t i = 0; i < 18; ++i) state_[i] ^= NextWord(key, at);
    at = 0;
    uint32_t left = 0, right = 0;
    for (size_t i = 0; i < kBlowfishStateWords; i += 2) {
      if (!salt.empty()) {
        left ^= NextWord(salt, at);
        right ^= NextWord(salt, at);
      }
      Encipher(left, right);
      state_[i] = left;
      state_[i + 1] = right;
    }
  }

  // Big-endian words taken cyclically from bytes.
  static uint32_t NextWord(std::span<const uint8_t> bytes, size_t& at) {
    uint32_t word = 0;
    for (int i = 0; i < 4; ++i) {
      word = (word << 8) | bytes[at];
      at = (at + 1) % bytes.size();
    }
    return word;
  }

 private:
  uint32_t F(uint32_t x) const {
    const uint32_t* s = state_.data() + 18;
    return ((s[x >> 24] + s[256 + ((x >> 16) & 0xff)]) ^ s[512 + ((x >> 8) & 0xff)]) + s[768 + (x & 0xff)];
  }

  std::array<uint32_t, kBlowfishStateWords> state_;
};

void BcryptHash(const uint8_t* sha2pass, const uint8_t* sha2salt, uint8_t* out) {
  const std::span<const uint8_t> pass{sha2pass, SHA512_DIGEST_LENGTH}, salt{sha2salt, SHA512_DIGEST_LENGTH};
  Blowfish blowfish;
  blowfish.Expand(salt, pass);
  for (int i = 0; i < 64; ++i) {
    blowfish.Expand({}, salt);
    blowfish.Expand({}, pass);
  }
  uint32_t data[kHashSize / 4];
  size_t at = 0;
  const std::span<const uint8_t> magic{reinterpret_cast<const uint8_t*>(kMagic), kHashSize};
  for (uint32_t& word : data) word = Blowfish::NextWord(magic, at);
  for (int i = 0; i < 64; ++i) {
    for (size_t block = 0; block < std::size(data); block += 2) blowfish.Encipher(data[block], data[block + 1]);
  }
  // The words leave little-endian.
  for (size_t i = 0; i < std::size(data); ++i) {
    for (int b = 0; b < 4; ++b) out[4 * i + b] = static_cast<uint8_t>(data[i] >> (8 * b));
  }
  WipeBytes(data, sizeof data);
}

}  // namespace

bool BcryptPbkdf(std::span<const uint8_t> passphrase, std::span<const uint8_t> salt, uint32_t rounds,
                 std::span<uint8_t> key) {
  if (rounds == 0 || salt.empty() || key.empty() || key.size() > 1024) return false;
  const size_t stride = (key.size() + kHashSize - 1) / kHashSize;
  const size_t amount = (key.size() + stride - 1) / stride;

  uint8_t sha2pass[SHA512_DIGEST_LENGTH], sha2salt[SHA512_DIGEST_LENGTH];
  SHA512(passphrase.data(), passphrase.size(), sha2pass);
  std::vector<uint8_t> countSalt(salt.begin(), salt.end());
  countSalt.resize(salt.size() + 4);
  uint8_t block[kHashSize], sum[kHashSize];
  size_t remaining = key.size();
  for (uint32_t count = 1; remaining > 0; ++count) {
    StoreUInt32BE(countSalt.data() + salt.size(), count);
    SHA512(countSalt.data(), countSalt.size(), sha2salt);
    BcryptHash(sha2pass, sha2salt, block);
    std::memcpy(sum, block, kHashSize);
    for (uint32_t round = 1; round < rounds; ++round) {
      SHA512(block, kHashSize, sha2salt);
      BcryptHash(sha2pass, sha2salt, block);
      for (size_t i = 0; i < kHashSize; ++i) sum[i] ^= block[i];
    }
    // Output bytes are spread: byte i of this pass goes to i * stride + pass.
    size_t i = 0;
    for (; i < std::min(amount, remaining); ++i) {
      const size_t destination = i * stride + (count - 1);
      if (destination >= key.size()) break;
      key[destination] = sum[i];
    }
    remaining -= i;
  }
  WipeBytes(sha2pass, sizeof sha2pass);
  WipeBytes(sha2salt, sizeof sha2salt);
  WipeBytes(block, sizeof block);
  WipeBytes(sum, sizeof sum);
  return true;
}

}  // namespace quill
