#include "ssh/public_key.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/ec.h>
#include <openssl/param_build.h>

#include "ssh/dss_signature.h"
#include "ssh/wire_format.h"

namespace quill {
namespace {

struct SigFree { void operator()(ECDSA_SIG* sig) const { ECDSA_SIG_free(sig); } };
using EcdsaSig = std::unique_ptr<ECDSA_SIG, SigFree>;

struct Curve {
  std::string_view type;
  std::string_view identifier;
  const char* group;
  std::string_view digest;
};
constexpr Curve kCurves[] = {
    {"ecdsa-sha2-nistp256", "nistp256", "P-256", "SHA256"},
    {"ecdsa-sha2-nistp384", "nistp384", "P-384", "SHA384"},
    {"ecdsa-sha2-nistp521", "nistp521", "P-521", "SHA512"},
};

const Curve* FindCurve(std::string_view type) {
  for (const Curve& curve : kCurves) {
    if (curve.type == type) return &curve;
  }
  return nullptr;
}

// A positive mpint body as a BIGNUM; nullptr for a negative or empty one.
Bn LoadMpint(std::span<const uint8_t> body) {
  if (body.empty() || (body[0] & 0x80) != 0) return nullptr;
  return Bn(BN_bin2bn(body.data(), static_cast<int>(body.size()), nullptr));
}

EvpPkey FromData(const char* type, OSSL_PARAM* params) {
  EvpPkeyCtx ctx(EVP_PKEY_CTX_new_from_name(nullptr, type, nullptr));
  EVP_PKEY* key = nullptr;
  if (!ctx || EVP_PKEY_fromdata_init(ctx.get()) != 1 ||
      EVP_PKEY_fromdata(ctx.get(), &key, EVP_PKEY_PUBLIC_KEY, params) != 1) {
    OpenSSLErrorText();
    return nullptr;
  }
  return EvpPkey(key);
}

EvpPkey LoadEcdsa(const Curve& curve, SSHWireReader& reader, std::string& problem) {
  const std::string_view identifier = AsText(reader.ReadString());
  const std::span<const uint8_t> point = reader.ReadString();
  if (reader.Failed() || identifier != curve.identifier || point.empty() || point[0] != 0x04) {
    problem = "Malformed " + std::string(curve.type) + " key";
    return nullptr;
  }
  OSSL_PARAM params[] = {
      OSSL_PARAM_construct_utf8_string(OSSL_PKEY_PARAM_GROUP_NAME, const_cast<char*>(curve.group), 0),
      OSSL_PARAM_construct_octet_string(OSSL_PKEY_PARAM_PUB_KEY, const_cast<uint8_t*>(point.data()), point.size()),
      OSSL_PARAM_construct_end()};
  EvpPkey key = FromData("EC", params);
  EvpPkeyCtx check(key ? EVP_PKEY_CTX_new_from_pkey(nullptr, key.get(), nullptr) : nullptr);
  if (!check || EVP_PKEY_public_check(check.get()) != 1) {
    OpenSSLErrorText();
    problem = std::string(curve.type) + " key refused: its point is not on the curve";
    return nullptr;
  }
  return key;
}

// Short values in full; a long one by its size, so a hostile key cannot fill a message.
std::string BnDecimal(const BIGNUM* value) {
  if (BN_num_bits(value) > 64) return "of " + std::to_string(BN_num_bits(value)) + " bits";
  char* text = BN_bn2dec(value);
  std::string decimal = text != nullptr ? text : "?";
  OPENSSL_free(text);
  return decimal;
}

EvpPkey LoadRsa(SSHWireReader& reader, std::string& problem) {
  const Bn e = LoadMpint(reader.ReadString());
  const Bn n = LoadMpint(reader.ReadString());
  if (reader.Failed() || !e || !n) {
    problem = "Malformed ssh-rsa key";
    return nullptr;
  }
  // e = 1 makes every value its own signature; an even e has no inverse, an even n
  // is no product of two large primes.
  if (BN_is_one(e.get()) || !BN_is_odd(e.get())) {
    problem = "ssh-rsa key with the exponent " + BnDecimal(e.get()) + " refused: an odd exponent of at least 3 is needed";
    return nullptr;
  }
  if (!BN_is_odd(n.get())) {
    problem = "ssh-rsa key with an even modulus refused";
    return nullptr;
  }
  if (BN_num_bits(n.get()) < kMinRsaBits) {
    problem = "RSA key of " + std::to_string(BN_num_bits(n.get())) + " bits refused: at least " +
              std::to_string(kMinRsaBits) + " bits are needed";
    return nullptr;
  }
  OSSL_PARAM_BLD* bld = OSSL_PARAM_BLD_new();
  OSSL_PARAM_BLD_push_BN(bld, OSSL_PKEY_PARAM_RSA_N, n.get());
  OSSL_PARAM_BLD_push_BN(bld, OSSL_PKEY_PARAM_RSA_E, e.get());
  OSSL_PARAM* params = OSSL_PARAM_BLD_to_param(bld);
  EvpPkey key = params ? FromData("RSA", params) : nullptr;
  OSSL_PARAM_free(params);
  OSSL_PARAM_BLD_free(bld);
  if (!key) problem = "Malformed ssh-rsa key";
  return key;
}

// SSH's (mpint r, mpint s) to DER.
std::vector<uint8_t> EcdsaSignatureToDer(std::span<const uint8_t> blob) {
  SSHWireReader reader(blob);
  Bn r = LoadMpint(reader.ReadString());
  Bn s = LoadMpint(reader.ReadString());
  if (reader.Failed() || reader.Remaining() != 0 || !r || !s) return {};
  EcdsaSig sig(ECDSA_SIG_new());
  if (!sig || ECDSA_SIG_set0(sig.get(), r.get(), s.get()) != 1) return {};
  r.release();
  s.release();
  const int length = i2d_ECDSA_SIG(sig.get(), nullptr);
  if (length <= 0) return {};
  std::vector<uint8_t> der(static_cast<size_t>(length));
  uint8_t* out = der.data();
  i2d_ECDSA_SIG(sig.get(), &out);
  return der;
}

bool DigestVerify(EVP_PKEY* key, std::string_view digest, std::span<const uint8_t> signature,
                  std::span<const uint8_t> data) {
  EvpMdCtx ctx(EVP_MD_CTX_new());
  const std::string md(digest);
  const bool ok = ctx &&
                  EVP_DigestVerifyInit_ex(ctx.get(), nullptr, md.empty() ? nullptr : md.c_str(), nullptr, nullptr,
                                          key, nullptr) == 1 &&
                  EVP_DigestVerify(ctx.get(), signature.data(), signature.size(), data.data(), data.size()) == 1;
  OpenSSLErrorText();
  return ok;
}

}  // namespace

std::string_view KeyBlobType(std::span<const uint8_t> keyBlob) {
  SSHWireReader reader(keyBlob);
  const std::string_view type = AsText(reader.ReadString());
  return reader.Failed() ? std::string_view{} : type;
}

std::string_view KeyTypeOfAlgorithm(std::string_view algorithm) {
  if (algorithm == "rsa-sha2-256" || algorithm == "rsa-sha2-512") return "ssh-rsa";
  return algorithm;
}

std::string_view SignatureDigest(std::string_view algorithm) {
  if (algorithm == "ssh-rsa") return "SHA1";
  if (algorithm == "rsa-sha2-256") return "SHA256";
  if (algorithm == "rsa-sha2-512") return "SHA512";
  if (const Curve* curve = FindCurve(algorithm)) return curve->digest;
  return {};
}

EvpPkey LoadPublicKey(std::span<const uint8_t> keyBlob, std::string& problem) {
  SSHWireReader reader(keyBlob);
  const std::string_view type = AsText(reader.ReadString());
  if (type == "ssh-ed25519") {
    const std::span<const uint8_t> pub = reader.ReadString();
    if (reader.Failed() || pub.size() != 32) {
      problem = "Malformed ssh-ed25519 key";
      return nullptr;
    }
    EvpPkey key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, pub.data(), pub.size()));
    if (!key) problem = "Malformed ssh-ed25519 key";
    return key;
  }
  if (const Curve* curve = FindCurve(type)) return LoadEcdsa(*curve, reader, problem);
  if (type == "ssh-rsa") return LoadRsa(reader, problem);
  problem = reader.Failed() ? "Malformed host key" : "Unsupported key type " + std::string(type);
  return nullptr;
}

std::string VerifySignature(std::string_view algorithm, std::span<const uint8_t> keyBlob,
                            std::span<const uint8_t> signatureBlob, std::span<const uint8_t> data) {
  SSHWireReader reader(signatureBlob);
  const std::string_view signatureName = AsText(reader.ReadString());
  std::span<const uint8_t> signature = reader.ReadString();
  if (reader.Failed()) return "Malformed signature";
  // The name inside must be the algorithm agreed on: a server cannot swap
  // rsa-sha2-512 for the weaker ssh-rsa.
  if (signatureName != algorithm) {
    return "Signature is " + std::string(signatureName) + ", not " + std::string(algorithm);
  }
  if (KeyBlobType(keyBlob) != KeyTypeOfAlgorithm(algorithm)) return "Key type does not match " + std::string(algorithm);
  if (algorithm == "ssh-dss") {
    std::string problem;
    const std::optional<DssPublicKey> key = LoadDssKey(keyBlob, problem);
    if (!key) return problem;
    return VerifyDssSignature(*key, signatureBlob, data) ? std::string{} : "Bad signature";
  }
  std::string problem;
  EvpPkey key = LoadPublicKey(keyBlob, problem);
  if (!key) return problem;
  std::vector<uint8_t> converted;
  if (FindCurve(algorithm) != nullptr) {
    converted = EcdsaSignatureToDer(signature);
    if (converted.empty()) return "Malformed signature";
    signature = converted;
  } else if (KeyTypeOfAlgorithm(algorithm) == "ssh-rsa") {
    // A signature shorter than the modulus is left-padded with zeros (RFC 8332 section 3).
    const size_t modulusBytes = static_cast<size_t>(EVP_PKEY_get_size(key.get()));
    if (signature.size() > modulusBytes) return "Bad signature";
    converted.assign(modulusBytes - signature.size(), 0);
    converted.insert(converted.end(), signature.begin(), signature.end());
    signature = converted;
  } else if (signature.size() != 64) {
    return "Bad signature";
  }
  return DigestVerify(key.get(), SignatureDigest(algorithm), signature, data) ? std::string{} : "Bad signature";
}

std::vector<uint8_t> EcdsaSignatureFromDer(std::span<const uint8_t> der) {
  const uint8_t* in = der.data();
  EcdsaSig sig(d2i_ECDSA_SIG(nullptr, &in, static_cast<long>(der.size())));
  if (!sig) return {};
  std::vector<uint8_t> blob;
  for (const BIGNUM* value : {ECDSA_SIG_get0_r(sig.get()), ECDSA_SIG_get0_s(sig.get())}) {
    std::vector<uint8_t> magnitude(static_cast<size_t>(BN_num_bytes(value)));
    BN_bn2bin(value, magnitude.data());
    const std::vector<uint8_t> field = MpintField(magnitude);
    blob.insert(blob.end(), field.begin(), field.end());
  }
  return blob;
}

}  // namespace quill
