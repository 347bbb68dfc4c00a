#pragma once
// OpenSSH's private key files ("-----BEGIN OPENSSH PRIVATE KEY-----",
// openssh-key-v1): the public key readable at once, the private part
// unencrypted or under aes256-ctr with a bcrypt_pbkdf key from a passphrase.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ssh/openssl_support.h"

namespace quill {

struct SSHKeyFile {
  std::vector<uint8_t> publicBlob;
  std::string cipher;  // "none" or "aes256-ctr"
  std::vector<uint8_t> salt;
  uint32_t rounds = 0;
  std::vector<uint8_t> privateSection;  // as stored (encrypted unless cipher is none)
  bool Encrypted() const { return cipher != "none"; }
};

// Parses the file's text; on failure returns nothing and the reason in problem.
std::optional<SSHKeyFile> ParseKeyFile(std::string_view text, std::string& problem);

// A private key ready to sign with.
struct SSHPrivateKey {
  std::vector<uint8_t> publicBlob;
  EvpPkey key;
};

// Decrypts (the passphrase is ignored for an unencrypted file) and loads the
// key. Fails with "wrong passphrase" when the check words differ, or with why
// the key cannot be used (an RSA key under 2048 bits, an unknown type).
std::optional<SSHPrivateKey> OpenKeyFile(const SSHKeyFile& file, std::span<const uint8_t> passphrase,
                                         std::string& problem);

// algorithm's signature of data with key, as a signature blob (string
// algorithm, string signature); empty when OpenSSL fails.
std::vector<uint8_t> SignWithKey(EVP_PKEY* key, std::string_view algorithm, std::span<const uint8_t> data);

}  // namespace quill
