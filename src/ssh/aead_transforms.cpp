// The AEAD transforms: AES-GCM as RFC 5647 uses it and OpenSSH's
// chacha20-poly1305. Both keep the length out of the padded blocks.
#include <openssl/core_names.h>

#include <array>
#include <cstring>

#include "ssh/transform_parts.h"
#include "ssh/wire_format.h"

namespace quill {
namespace {

constexpr size_t kAeadTagSize = 16;

class AesGcm final : public SSHPacketTransform {
 public:
  AesGcm(const SSHTransformKeys& keys, bool sending) : ctx_(EVP_CIPHER_CTX_new()) {
    const EVP_CIPHER* cipher = keys.key.size() == 16 ? EVP_aes_128_gcm() : EVP_aes_256_gcm();
    EVP_CipherInit_ex2(ctx_.get(), cipher, keys.key.data(), nullptr, sending ? 1 : 0, nullptr);
    // The 12-byte IV: 4 fixed bytes and a 64-bit invocation counter that
    // OpenSSL moves on by one per packet.
    EVP_CIPHER_CTX_ctrl(ctx_.get(), EVP_CTRL_GCM_SET_IV_FIXED, -1, const_cast<uint8_t*>(keys.iv.data()));
  }
  size_t BlockSize() const override { return 16; }
  bool LengthApart() const override { return true; }
  size_t TagSize() const override { return kAeadTagSize; }
  size_t LengthBytes() const override { return 4; }
  bool Encrypts() const override { return true; }

  void Seal(uint8_t* framed, size_t packetSize) override {
    Run(framed + 4, packetSize);
    EVP_CIPHER_CTX_ctrl(ctx_.get(), EVP_CTRL_GCM_GET_TAG, kAeadTagSize, framed + 4 + packetSize);
  }
  uint32_t OpenLength(uint8_t* framed) override { return LoadUInt32BE(framed + 4); }
  bool Open(uint8_t* framed, size_t packetSize) override {
    EVP_CIPHER_CTX_ctrl(ctx_.get(), EVP_CTRL_GCM_SET_TAG, kAeadTagSize, framed + 4 + packetSize);
    return Run(framed + 4, packetSize);
  }

 private:
  // The length is associated data; the rest is encrypted or decrypted in place.
  bool Run(uint8_t* packet, size_t packetSize) {
    uint8_t iv[12];
    int written = 0;
    return EVP_CIPHER_CTX_ctrl(ctx_.get(), EVP_CTRL_GCM_IV_GEN, sizeof iv, iv) == 1 &&
           EVP_CipherUpdate(ctx_.get(), nullptr, &written, packet, 4) == 1 &&
           EVP_CipherUpdate(ctx_.get(), packet + 4, &written, packet + 4, static_cast<int>(packetSize - 4)) == 1 &&
           EVP_CipherFinal_ex(ctx_.get(), packet + packetSize, &written) == 1;
  }

  EvpCipherCtx ctx_;
};

class ChaChaPoly final : public SSHPacketTransform {
 public:
  explicit ChaChaPoly(const SSHTransformKeys& keys)
      : main_(EVP_CIPHER_CTX_new()), header_(EVP_CIPHER_CTX_new()) {
    // K_2 (payload and Poly1305 key) is the first half, K_1 (length) the second.
    EVP_EncryptInit_ex2(main_.get(), EVP_chacha20(), keys.key.data(), nullptr, nullptr);
    EVP_EncryptInit_ex2(header_.get(), EVP_chacha20(), keys.key.data() + 32, nullptr, nullptr);
    EVP_MAC* poly = EVP_MAC_fetch(nullptr, "POLY1305", nullptr);
    poly_.reset(EVP_MAC_CTX_new(poly));
    EVP_MAC_free(poly);
  }
  size_t BlockSize() const override { return 8; }
  bool LengthApart() const override { return true; }
  size_t TagSize() const override { return kAeadTagSize; }
  size_t LengthBytes() const override { return 4; }
  bool Encrypts() const override { return true; }

  void Seal(uint8_t* framed, size_t packetSize) override {
    const uint32_t seq = LoadUInt32BE(framed);
    Crypt(header_.get(), seq, 0, framed + 4, 4);
    Crypt(main_.get(), seq, 1, framed + 8, packetSize - 4);
    Tag(seq, framed + 4, framed + 4 + packetSize, framed + 4 + packetSize);
  }
  uint32_t OpenLength(uint8_t* framed) override {
    std::memcpy(encryptedLength_.data(), framed + 4, 4);
    uint8_t length[4];
    std::memcpy(length, framed + 4, 4);
    Crypt(header_.get(), LoadUInt32BE(framed), 0, length, 4);
    return LoadUInt32BE(length);
  }
  bool Open(uint8_t* framed, size_t packetSize) override {
    const uint32_t seq = LoadUInt32BE(framed);
    std::memcpy(framed + 4, encryptedLength_.data(), 4);
    uint8_t tag[kAeadTagSize];
    Tag(seq, framed + 4, framed + 4 + packetSize, tag);
    if (!ConstantTimeEqual(tag, {framed + 4 + packetSize, kAeadTagSize})) return false;
    Crypt(header_.get(), seq, 0, framed + 4, 4);
    Crypt(main_.get(), seq, 1, framed + 8, packetSize - 4);
    return true;
  }

 private:
  // ChaCha20 with the 64-bit block counter and the sequence number as the
  // 64-bit nonce: OpenSSL's 16-byte IV is the state words 12..15.
  static void Crypt(EVP_CIPHER_CTX* ctx, uint32_t seq, uint8_t counter, uint8_t* bytes, size_t count) {
    uint8_t iv[16] = {counter};
    StoreUInt32BE(iv + 12, seq);
    int written = 0;
    EVP_EncryptInit_ex2(ctx, nullptr, nullptr, iv, nullptr);
    EVP_EncryptUpdate(ctx, bytes, &written, bytes, static_cast<int>(count));
  }

  // Poly1305 over [begin, end) keyed by the first 32 bytes of block 0.
  void Tag(uint32_t seq, const uint8_t* begin, const uint8_t* end, uint8_t* tag) {
    std::array<uint8_t, 64> polyKey{};
    Crypt(main_.get(), seq, 0, polyKey.data(), polyKey.size());
    size_t length = 0;
    EVP_MAC_init(poly_.get(), polyKey.data(), 32, nullptr);
    EVP_MAC_update(poly_.get(), begin, static_cast<size_t>(end - begin));
    EVP_MAC_final(poly_.get(), tag, &length, kAeadTagSize);
    WipeBytes(polyKey.data(), polyKey.size());
  }

  EvpCipherCtx main_, header_;
  EvpMacCtx poly_;
  std::array<uint8_t, 4> encryptedLength_{};
};

}  // namespace

std::unique_ptr<SSHPacketTransform> MakeAesGcm(const SSHTransformKeys& keys, bool sending) {
  return std::make_unique<AesGcm>(keys, sending);
}

std::unique_ptr<SSHPacketTransform> MakeChaChaPoly(const SSHTransformKeys& keys, bool) {
  return std::make_unique<ChaChaPoly>(keys);
}

}  // namespace quill
