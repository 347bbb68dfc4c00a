#pragma once
// SSHPacketTransform: what one direction of the binary packet protocol does to
// a framed packet: encryption and integrity for the cipher and MAC agreed on.
// The packet layer frames and pads; a transform works in place on a buffer
// that holds the 4-byte sequence number, then the packet (length field first),
// then room for the MAC or tag. The kinds:
//   none                      the packets before the first NEWKEYS;
//   3des-cbc, aes*-ctr        with a MAC over the clear packet, or an -etm MAC
//                             over the clear length and the ciphertext;
//   aes128/256-gcm@openssh.com  the length in clear as associated data (RFC 5647);
//   chacha20-poly1305@openssh.com  the length under a key of its own.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "ssh/openssl_support.h"

namespace quill {

// Keys of one direction, as the key exchange derives them.
struct SSHTransformKeys {
  std::string cipher = "none";
  std::string mac = "none";  // ignored for the AEAD ciphers
  SecretBytes iv, key, macKey;
};

class SSHPacketTransform {
 public:
  static constexpr size_t kMaxTagSize = 64;
  static constexpr size_t kMaxBlockSize = 16;

  virtual ~SSHPacketTransform() = default;
  // Padding brings the packet to a multiple of this.
  virtual size_t BlockSize() const = 0;
  // True when the 4-byte length stays out of that multiple (AEAD and -etm).
  virtual bool LengthApart() const = 0;
  // Bytes of MAC or tag after the packet.
  virtual size_t TagSize() const = 0;
  // Received bytes needed to learn the packet length.
  virtual size_t LengthBytes() const = 0;
  virtual bool Encrypts() const = 0;

  // framed: sequence number, packet of packetSize bytes, room for the tag.
  // Encrypts the packet and writes the tag after it.
  virtual void Seal(uint8_t* framed, size_t packetSize) = 0;
  // framed holds the sequence number and the first LengthBytes() received;
  // decodes them in place and returns the packet length. Called once per packet.
  virtual uint32_t OpenLength(uint8_t* framed) = 0;
  // framed holds the sequence number, the whole packet (its first
  // LengthBytes() as OpenLength left them) and the tag. Checks and decrypts
  // in place; false when the MAC or tag is wrong.
  virtual bool Open(uint8_t* framed, size_t packetSize) = 0;
};

// Names of the ciphers and MACs, best first.
inline constexpr std::string_view kCipherPreference[] = {
    "chacha20-poly1305@openssh.com", "aes128-gcm@openssh.com", "aes256-gcm@openssh.com",
    "aes128-ctr", "aes192-ctr", "aes256-ctr", "3des-cbc"};
inline constexpr std::string_view kMacPreference[] = {
    "hmac-sha2-256-etm@openssh.com", "hmac-sha2-512-etm@openssh.com", "hmac-sha2-256", "hmac-sha2-512",
    "hmac-sha1"};

// Sizes the key derivation must produce for a cipher or MAC name.
size_t CipherKeySize(std::string_view cipher);
size_t CipherIvSize(std::string_view cipher);
size_t MacKeySize(std::string_view mac);
// AEAD ciphers bring their own integrity: no MAC is negotiated for them.
bool CipherIsAead(std::string_view cipher);

// The transform for keys of one direction; nullptr for an unknown name or a
// key of the wrong size. sending picks the direction (CBC differs).
std::unique_ptr<SSHPacketTransform> MakePacketTransform(const SSHTransformKeys& keys, bool sending);

}  // namespace quill
