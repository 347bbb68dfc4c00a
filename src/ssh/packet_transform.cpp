#include "ssh/packet_transform.h"

#include <cstring>

#include "ssh/transform_parts.h"
#include "ssh/wire_format.h"

namespace quill {
namespace {

struct CipherInfo {
  std::string_view name;
  size_t keySize, ivSize;
  enum Kind { None, TripleDes, Ctr, Gcm, ChaCha } kind;
};
constexpr CipherInfo kCiphers[] = {
    {"none", 0, 0, CipherInfo::None},
    {"chacha20-poly1305@openssh.com", 64, 0, CipherInfo::ChaCha},
    {"aes128-gcm@openssh.com", 16, 12, CipherInfo::Gcm},
    {"aes256-gcm@openssh.com", 32, 12, CipherInfo::Gcm},
    {"aes128-ctr", 16, 16, CipherInfo::Ctr},
    {"aes192-ctr", 24, 16, CipherInfo::Ctr},
    {"aes256-ctr", 32, 16, CipherInfo::Ctr},
    {"3des-cbc", 24, 8, CipherInfo::TripleDes},
};

struct MacInfo {
  std::string_view name;
  std::string_view digest;
  size_t keySize;
  bool etm;
};
constexpr MacInfo kMacs[] = {
    {"hmac-sha2-256-etm@openssh.com", "SHA256", 32, true},
    {"hmac-sha2-512-etm@openssh.com", "SHA512", 64, true},
    {"hmac-sha2-256", "SHA256", 32, false},
    {"hmac-sha2-512", "SHA512", 64, false},
    {"hmac-sha1", "SHA1", 20, false},
};

const CipherInfo* FindCipher(std::string_view name) {
  for (const CipherInfo& info : kCiphers) {
    if (info.name == name) return &info;
  }
  return nullptr;
}

const MacInfo* FindMac(std::string_view name) {
  for (const MacInfo& info : kMacs) {
    if (info.name == name) return &info;
  }
  return nullptr;
}

// Before the first NEWKEYS: padding to 8 bytes, nothing else.
class PlainTransform final : public SSHPacketTransform {
 public:
  size_t BlockSize() const override { return 8; }
  bool LengthApart() const override { return false; }
  size_t TagSize() const override { return 0; }
  size_t LengthBytes() const override { return 8; }
  bool Encrypts() const override { return false; }
  void Seal(uint8_t*, size_t) override {}
  uint32_t OpenLength(uint8_t* framed) override { return LoadUInt32BE(framed + 4); }
  bool Open(uint8_t*, size_t) override { return true; }
};

// A block or stream cipher with an HMAC: over the clear packet, or with -etm
// over the clear length and the ciphertext.
class CipherMacTransform final : public SSHPacketTransform {
 public:
  CipherMacTransform(std::unique_ptr<SSHCipher> cipher, std::unique_ptr<SSHMac> mac, bool etm)
      : cipher_(std::move(cipher)), mac_(std::move(mac)), etm_(etm) {}
  size_t BlockSize() const override { return cipher_->BlockSize(); }
  bool LengthApart() const override { return etm_; }
  size_t TagSize() const override { return mac_->Size(); }
  size_t LengthBytes() const override { return etm_ ? 4 : cipher_->BlockSize(); }
  bool Encrypts() const override { return true; }

  void Seal(uint8_t* framed, size_t packetSize) override {
    uint8_t* tag = framed + 4 + packetSize;
    if (etm_) {
      cipher_->Apply(framed + 8, packetSize - 4);
      mac_->Compute(framed, packetSize + 4, tag);
    } else {
      mac_->Compute(framed, packetSize + 4, tag);
      cipher_->Apply(framed + 4, packetSize);
    }
  }
  uint32_t OpenLength(uint8_t* framed) override {
    if (!etm_) cipher_->Apply(framed + 4, cipher_->BlockSize());
    return LoadUInt32BE(framed + 4);
  }
  bool Open(uint8_t* framed, size_t packetSize) override {
    uint8_t mac[kMaxTagSize];
    const std::span<const uint8_t> received{framed + 4 + packetSize, mac_->Size()};
    if (etm_) {
      // The MAC is checked before anything is decrypted.
      mac_->Compute(framed, packetSize + 4, mac);
      if (!ConstantTimeEqual({mac, mac_->Size()}, received)) return false;
      cipher_->Apply(framed + 8, packetSize - 4);
      return true;
    }
    const size_t first = cipher_->BlockSize();
    cipher_->Apply(framed + 4 + first, packetSize - first);
    mac_->Compute(framed, packetSize + 4, mac);
    return ConstantTimeEqual({mac, mac_->Size()}, received);
  }

 private:
  std::unique_ptr<SSHCipher> cipher_;
  std::unique_ptr<SSHMac> mac_;
  bool etm_;
};

}  // namespace

size_t CipherKeySize(std::string_view cipher) {
  const CipherInfo* info = FindCipher(cipher);
  return info == nullptr ? 0 : info->keySize;
}

size_t CipherIvSize(std::string_view cipher) {
  const CipherInfo* info = FindCipher(cipher);
  return info == nullptr ? 0 : info->ivSize;
}

size_t MacKeySize(std::string_view mac) {
  const MacInfo* info = FindMac(mac);
  return info == nullptr ? 0 : info->keySize;
}

bool CipherIsAead(std::string_view cipher) {
  const CipherInfo* info = FindCipher(cipher);
  return info != nullptr && (info->kind == CipherInfo::Gcm || info->kind == CipherInfo::ChaCha);
}

std::unique_ptr<SSHPacketTransform> MakePacketTransform(const SSHTransformKeys& keys, bool sending) {
  const CipherInfo* cipher = FindCipher(keys.cipher);
  if (cipher == nullptr || keys.key.size() != cipher->keySize || keys.iv.size() < cipher->ivSize) return nullptr;
  switch (cipher->kind) {
    case CipherInfo::None: return std::make_unique<PlainTransform>();
    case CipherInfo::Gcm: return MakeAesGcm(keys, sending);
    case CipherInfo::ChaCha: return MakeChaChaPoly(keys, sending);
    case CipherInfo::TripleDes:
    case CipherInfo::Ctr: break;
  }
  const MacInfo* mac = FindMac(keys.mac);
  if (mac == nullptr || keys.macKey.size() != mac->keySize) return nullptr;
  std::unique_ptr<SSHCipher> blocks =
      cipher->kind == CipherInfo::TripleDes ? MakeTripleDesCbc(keys, sending) : MakeAesCtr(keys);
  return std::make_unique<CipherMacTransform>(std::move(blocks), MakeHmac(mac->digest, keys), mac->etm);
}

}  // namespace quill
