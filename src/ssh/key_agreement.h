#pragma once
// The key-agreement half of each key-exchange method: the client's ephemeral
// value and the shared secret K from the server's value. curve25519 (RFC
// 8731), ECDH over the NIST curves (RFC 5656) and the finite-field
// Diffie-Hellman groups (RFC 4253, RFC 8268), all from OpenSSL.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ssh/openssl_support.h"

namespace quill {

class SSHKeyAgreement {
 public:
  virtual ~SSHKeyAgreement() = default;
  // Draws a fresh secret and returns the client's value as it is sent and
  // hashed: string Q_C for the curves, mpint e for the groups (length included).
  virtual std::vector<uint8_t> Start() = 0;
  // serverValue: the body of the server's Q_S or f. On success returns an
  // empty text and K's big-endian magnitude in secret; otherwise why the value
  // is refused.
  virtual std::string Finish(std::span<const uint8_t> serverValue, SecretBytes& secret) = 0;
};

// The agreement of a key-exchange name, or nullptr for a name not known.
std::unique_ptr<SSHKeyAgreement> MakeKeyAgreement(std::string_view kexName);
// The digest of the exchange hash and key derivation ("SHA256", ...), empty for
// a name not known.
std::string_view KexDigestName(std::string_view kexName);

}  // namespace quill
