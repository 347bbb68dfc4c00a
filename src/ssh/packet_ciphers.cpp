// The ciphers and MACs of the cipher-then-MAC transforms.
#include <openssl/core_names.h>

#include <array>
#include <cstring>

#include "crypto/des.h"
#include "crypto/hmac.h"
#include "ssh/transform_parts.h"

namespace quill {
namespace {

class TripleDesCbc final : public SSHCipher {
 public:
  TripleDesCbc(const SSHTransformKeys& keys, bool sending) : sending_(sending) {
    const uint8_t* key = keys.key.data();
    TripleDESInit(context_, key, key + 8, key + 16,
                  sending ? CipherDirection::Encrypting : CipherDirection::Decrypting);
    std::memcpy(chain_.data(), keys.iv.data(), kDESBlockSize);
  }
  ~TripleDesCbc() override {
    WipeBytes(&context_, sizeof context_);
    WipeBytes(chain_.data(), chain_.size());
  }
  size_t BlockSize() const override { return kDESBlockSize; }
  void Apply(uint8_t* bytes, size_t count) override {
    for (size_t offset = 0; offset < count; offset += kDESBlockSize) {
      uint8_t* block = bytes + offset;
      if (sending_) {
        TripleDESCBCBlock(context_, chain_.data(), block);
        std::memcpy(chain_.data(), block, kDESBlockSize);
      } else {
        std::array<uint8_t, kDESBlockSize> cipherText;
        std::memcpy(cipherText.data(), block, kDESBlockSize);
        TripleDESCBCBlock(context_, chain_.data(), block);
        chain_ = cipherText;
      }
    }
  }

 private:
  TripleDESContext context_{};
  std::array<uint8_t, kDESBlockSize> chain_{};
  bool sending_;
};

class AesCtr final : public SSHCipher {
 public:
  explicit AesCtr(const SSHTransformKeys& keys) : ctx_(EVP_CIPHER_CTX_new()) {
    const EVP_CIPHER* cipher = keys.key.size() == 16   ? EVP_aes_128_ctr()
                               : keys.key.size() == 24 ? EVP_aes_192_ctr()
                                                       : EVP_aes_256_ctr();
    EVP_EncryptInit_ex2(ctx_.get(), cipher, keys.key.data(), keys.iv.data(), nullptr);
  }
  size_t BlockSize() const override { return 16; }
  void Apply(uint8_t* bytes, size_t count) override {
    int written = 0;
    EVP_EncryptUpdate(ctx_.get(), bytes, &written, bytes, static_cast<int>(count));
  }

 private:
  EvpCipherCtx ctx_;
};

class HmacSha1Mac final : public SSHMac {
 public:
  explicit HmacSha1Mac(const SSHTransformKeys& keys) { BuildHmacPads(keys.macKey.data(), inner_, outer_); }
  ~HmacSha1Mac() override {
    WipeBytes(inner_, sizeof inner_);
    WipeBytes(outer_, sizeof outer_);
  }
  size_t Size() const override { return kSHA1DigestSize; }
  void Compute(const uint8_t* bytes, size_t count, uint8_t* mac) override { HmacSha1(bytes, count, inner_, outer_, mac); }

 private:
  uint8_t inner_[kHmacPadSize]{}, outer_[kHmacPadSize]{};
};

class HmacSha2Mac final : public SSHMac {
 public:
  HmacSha2Mac(std::string_view digest, const SSHTransformKeys& keys) : size_(keys.macKey.size()) {
    EVP_MAC* hmac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    keyed_.reset(EVP_MAC_CTX_new(hmac));
    EVP_MAC_free(hmac);
    std::string name(digest);
    OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, name.data(), 0),
                           OSSL_PARAM_construct_end()};
    EVP_MAC_init(keyed_.get(), keys.macKey.data(), keys.macKey.size(), params);
  }
  size_t Size() const override { return size_; }
  void Compute(const uint8_t* bytes, size_t count, uint8_t* mac) override {
    // A copy of the keyed context spares hashing the key pads per packet.
    EvpMacCtx ctx(EVP_MAC_CTX_dup(keyed_.get()));
    size_t length = 0;
    EVP_MAC_update(ctx.get(), bytes, count);
    EVP_MAC_final(ctx.get(), mac, &length, size_);
  }

 private:
  EvpMacCtx keyed_;
  size_t size_;
};

}  // namespace

std::unique_ptr<SSHCipher> MakeTripleDesCbc(const SSHTransformKeys& keys, bool sending) {
  return std::make_unique<TripleDesCbc>(keys, sending);
}

std::unique_ptr<SSHCipher> MakeAesCtr(const SSHTransformKeys& keys) { return std::make_unique<AesCtr>(keys); }

std::unique_ptr<SSHMac> MakeHmac(std::string_view digest, const SSHTransformKeys& keys) {
  if (digest == "SHA1") return std::make_unique<HmacSha1Mac>(keys);
  return std::make_unique<HmacSha2Mac>(digest, keys);
}

}  // namespace quill
