#pragma once
// Small owners and helpers around OpenSSL's libcrypto for the modern SSH
// algorithms: smart pointers for its objects, hashing by name, wiping and
// constant-time comparison.
#include <openssl/bn.h>
#include <openssl/evp.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

struct EvpPkeyFree { void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); } };
struct EvpPkeyCtxFree { void operator()(EVP_PKEY_CTX* ctx) const { EVP_PKEY_CTX_free(ctx); } };
struct EvpMdCtxFree { void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); } };
struct EvpCipherCtxFree { void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); } };
struct EvpMacCtxFree { void operator()(EVP_MAC_CTX* ctx) const { EVP_MAC_CTX_free(ctx); } };
struct BnFree { void operator()(BIGNUM* value) const { BN_clear_free(value); } };
using Bn = std::unique_ptr<BIGNUM, BnFree>;
using EvpPkey = std::unique_ptr<EVP_PKEY, EvpPkeyFree>;
using EvpPkeyCtx = std::unique_ptr<EVP_PKEY_CTX, EvpPkeyCtxFree>;
using EvpMdCtx = std::unique_ptr<EVP_MD_CTX, EvpMdCtxFree>;
using EvpCipherCtx = std::unique_ptr<EVP_CIPHER_CTX, EvpCipherCtxFree>;
using EvpMacCtx = std::unique_ptr<EVP_MAC_CTX, EvpMacCtxFree>;

// Bytes that are zeroed when they go away (keys, shared secrets, passphrases).
class SecretBytes {
 public:
  SecretBytes() = default;
  explicit SecretBytes(size_t size) : bytes_(size, 0) {}
  SecretBytes(std::span<const uint8_t> bytes) : bytes_(bytes.begin(), bytes.end()) {}
  SecretBytes(const SecretBytes& other) : bytes_(other.bytes_) {}
  SecretBytes& operator=(const SecretBytes& other);
  ~SecretBytes() { Wipe(); }
  void Wipe();
  void Resize(size_t size);
  uint8_t* data() { return bytes_.data(); }
  const uint8_t* data() const { return bytes_.data(); }
  size_t size() const { return bytes_.size(); }
  bool empty() const { return bytes_.empty(); }
  std::span<const uint8_t> Span() const { return bytes_; }
  operator std::span<const uint8_t>() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

void WipeBytes(void* bytes, size_t count);
// Equal runs of the same length, in time that does not depend on where they differ.
bool ConstantTimeEqual(std::span<const uint8_t> a, std::span<const uint8_t> b);

// "SHA1", "SHA256", "SHA384", "SHA512" (the names OpenSSL fetches by).
std::vector<uint8_t> DigestOf(std::string_view digestName, std::span<const uint8_t> data);

// OpenSSL's last error as text (empty when there is none), and clears the queue.
std::string OpenSSLErrorText();

// An mpint body for a non-negative big-endian magnitude: leading zero bytes
// dropped, a 0x00 put in front when the top bit is set.
std::vector<uint8_t> MpintBody(std::span<const uint8_t> magnitude);
// The same, with its 4-byte length in front.
std::vector<uint8_t> MpintField(std::span<const uint8_t> magnitude);
std::vector<uint8_t> StringField(std::span<const uint8_t> bytes);

}  // namespace quill
