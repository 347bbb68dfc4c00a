#pragma once
// The pieces the packet transforms are built from: block and stream ciphers
// applied in place, MACs over the sequence number and packet, and the two
// AEAD transforms. Used by packet_transform.cpp only.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "ssh/packet_transform.h"

namespace quill {

class SSHCipher {
 public:
  virtual ~SSHCipher() = default;
  virtual size_t BlockSize() const = 0;
  // In place; count is a multiple of BlockSize(). Carries its state on.
  virtual void Apply(uint8_t* bytes, size_t count) = 0;
};

class SSHMac {
 public:
  virtual ~SSHMac() = default;
  virtual size_t Size() const = 0;
  // MAC of count bytes that begin with the 4-byte sequence number.
  virtual void Compute(const uint8_t* bytes, size_t count, uint8_t* mac) = 0;
};

std::unique_ptr<SSHCipher> MakeTripleDesCbc(const SSHTransformKeys& keys, bool sending);
std::unique_ptr<SSHCipher> MakeAesCtr(const SSHTransformKeys& keys);
// hmac-sha1 (the project's own) or hmac-sha2-256/512 (OpenSSL), by digest size.
std::unique_ptr<SSHMac> MakeHmac(std::string_view digest, const SSHTransformKeys& keys);

std::unique_ptr<SSHPacketTransform> MakeAesGcm(const SSHTransformKeys& keys, bool sending);
std::unique_ptr<SSHPacketTransform> MakeChaChaPoly(const SSHTransformKeys& keys, bool sending);

}  // namespace quill
