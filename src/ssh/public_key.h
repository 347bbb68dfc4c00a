#pragma once
// Public keys in SSH wire form (RFC 4253 6.6, RFC 5656, RFC 8332, RFC 8709)
// and their signatures: ssh-ed25519, ecdsa-sha2-nistp256/384/521, ssh-rsa
// with SHA-1, SHA-256 or SHA-512, and the legacy ssh-dss.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ssh/openssl_support.h"

namespace quill {

// RSA keys below this size are refused, as host keys and as user keys.
inline constexpr int kMinRsaBits = 2048;

// The type name a key blob starts with ("ssh-rsa" also for rsa-sha2-*); empty
// when the blob is malformed.
std::string_view KeyBlobType(std::span<const uint8_t> keyBlob);

// The key type a signature algorithm signs with: "rsa-sha2-256" -> "ssh-rsa";
// other names are their own type.
std::string_view KeyTypeOfAlgorithm(std::string_view algorithm);

// Loads an ed25519, ECDSA or RSA key blob into OpenSSL; on failure returns
// nullptr and the reason in problem (an RSA key under kMinRsaBits, a point not
// on the curve, a malformed blob).
EvpPkey LoadPublicKey(std::span<const uint8_t> keyBlob, std::string& problem);

// Checks that signatureBlob (string algorithm, string signature) is algorithm's
// signature of data by keyBlob, and that the blob's name is algorithm itself.
// Empty text when it is; otherwise why not.
std::string VerifySignature(std::string_view algorithm, std::span<const uint8_t> keyBlob,
                            std::span<const uint8_t> signatureBlob, std::span<const uint8_t> data);

// The digest an algorithm signs with ("SHA256", ...; empty for ed25519).
std::string_view SignatureDigest(std::string_view algorithm);

// ECDSA signatures: OpenSSL's DER form to and from SSH's (mpint r, mpint s).
std::vector<uint8_t> EcdsaSignatureFromDer(std::span<const uint8_t> der);

}  // namespace quill
