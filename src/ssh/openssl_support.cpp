#include "ssh/openssl_support.h"

#include <openssl/crypto.h>
#include <openssl/err.h>

#include <algorithm>

#include "ssh/wire_format.h"

namespace quill {

SecretBytes& SecretBytes::operator=(const SecretBytes& other) {
  if (this != &other) {
    Wipe();
    bytes_ = other.bytes_;
  }
  return *this;
}

void SecretBytes::Wipe() {
  WipeBytes(bytes_.data(), bytes_.size());
  bytes_.clear();
}

void SecretBytes::Resize(size_t size) {
  SecretBytes larger(size);
  std::copy_n(bytes_.begin(), std::min(size, bytes_.size()), larger.bytes_.begin());
  bytes_.swap(larger.bytes_);
}

void WipeBytes(void* bytes, size_t count) {
  if (count > 0) OPENSSL_cleanse(bytes, count);
}

bool ConstantTimeEqual(std::span<const uint8_t> a, std::span<const uint8_t> b) {
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::vector<uint8_t> DigestOf(std::string_view digestName, std::span<const uint8_t> data) {
  std::vector<uint8_t> digest(EVP_MAX_MD_SIZE);
  unsigned int length = 0;
  const std::string name(digestName);
  EVP_MD* md = EVP_MD_fetch(nullptr, name.c_str(), nullptr);
  if (md == nullptr || EVP_Digest(data.data(), data.size(), digest.data(), &length, md, nullptr) != 1) length = 0;
  EVP_MD_free(md);
  digest.resize(length);
  return digest;
}

std::string OpenSSLErrorText() {
  const unsigned long code = ERR_get_error();
  ERR_clear_error();
  if (code == 0) return {};
  char text[256];
  ERR_error_string_n(code, text, sizeof text);
  return text;
}

std::vector<uint8_t> MpintBody(std::span<const uint8_t> magnitude) {
  size_t skip = 0;
  while (skip < magnitude.size() && magnitude[skip] == 0) ++skip;
  magnitude = magnitude.subspan(skip);
  std::vector<uint8_t> body;
  body.reserve(magnitude.size() + 1);
  if (MpintNeedsLeadingZero(magnitude)) body.push_back(0);
  body.insert(body.end(), magnitude.begin(), magnitude.end());
  return body;
}

std::vector<uint8_t> StringField(std::span<const uint8_t> bytes) {
  std::vector<uint8_t> field(4 + bytes.size());
  StoreUInt32BE(field.data(), static_cast<uint32_t>(bytes.size()));
  std::copy(bytes.begin(), bytes.end(), field.begin() + 4);
  return field;
}

std::vector<uint8_t> MpintField(std::span<const uint8_t> magnitude) {
  std::vector<uint8_t> body = MpintBody(magnitude);
  std::vector<uint8_t> field = StringField(body);
  WipeBytes(body.data(), body.size());
  return field;
}

}  // namespace quill
