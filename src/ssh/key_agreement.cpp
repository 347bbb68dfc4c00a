#include "ssh/key_agreement.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/param_build.h>

#include <algorithm>

namespace quill {
namespace {

struct ParamFree { void operator()(OSSL_PARAM* params) const { OSSL_PARAM_free(params); } };
using Params = std::unique_ptr<OSSL_PARAM, ParamFree>;
struct ParamBldFree { void operator()(OSSL_PARAM_BLD* bld) const { OSSL_PARAM_BLD_free(bld); } };
using ParamBld = std::unique_ptr<OSSL_PARAM_BLD, ParamBldFree>;

struct KexInfo {
  std::string_view name;
  std::string_view digest;
  enum Kind { X25519, Curve, Group } kind;
  const char* curve;          // Curve: OpenSSL group name
  BIGNUM* (*prime)(BIGNUM*);  // Group: RFC 2409/3526 prime
  int secretBits;             // Group: private exponent size
};

constexpr KexInfo kKexInfo[] = {
    {"curve25519-sha256", "SHA256", KexInfo::X25519, nullptr, nullptr, 0},
    {"curve25519-sha256@libssh.org", "SHA256", KexInfo::X25519, nullptr, nullptr, 0},
    {"ecdh-sha2-nistp256", "SHA256", KexInfo::Curve, "P-256", nullptr, 0},
    {"ecdh-sha2-nistp384", "SHA384", KexInfo::Curve, "P-384", nullptr, 0},
    {"ecdh-sha2-nistp521", "SHA512", KexInfo::Curve, "P-521", nullptr, 0},
    {"diffie-hellman-group16-sha512", "SHA512", KexInfo::Group, nullptr, BN_get_rfc3526_prime_4096, 1024},
    {"diffie-hellman-group18-sha512", "SHA512", KexInfo::Group, nullptr, BN_get_rfc3526_prime_8192, 1024},
    {"diffie-hellman-group14-sha256", "SHA256", KexInfo::Group, nullptr, BN_get_rfc3526_prime_2048, 512},
    {"diffie-hellman-group14-sha1", "SHA1", KexInfo::Group, nullptr, BN_get_rfc3526_prime_2048, 512},
    {"diffie-hellman-group1-sha1", "SHA1", KexInfo::Group, nullptr, BN_get_rfc2409_prime_1024, 512},
};

const KexInfo* FindKex(std::string_view name) {
  for (const KexInfo& info : kKexInfo) {
    if (info.name == name) return &info;
  }
  return nullptr;
}

// K from our key and the peer's.
bool Derive(EVP_PKEY* ours, EVP_PKEY* peer, SecretBytes& secret) {
  EvpPkeyCtx ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, ours, nullptr));
  size_t length = 0;
  if (!ctx || EVP_PKEY_derive_init(ctx.get()) != 1 || EVP_PKEY_derive_set_peer(ctx.get(), peer) != 1 ||
      EVP_PKEY_derive(ctx.get(), nullptr, &length) != 1) {
    return false;
  }
  secret = SecretBytes(length);
  if (EVP_PKEY_derive(ctx.get(), secret.data(), &length) != 1) {
    secret.Wipe();
    return false;
  }
  secret.Resize(length);
  return true;
}

class X25519Agreement final : public SSHKeyAgreement {
 public:
  std::vector<uint8_t> Start() override {
    key_.reset(EVP_PKEY_Q_keygen(nullptr, nullptr, "X25519"));
    uint8_t pub[32];
    size_t length = sizeof pub;
    if (!key_ || EVP_PKEY_get_raw_public_key(key_.get(), pub, &length) != 1) return {};
    return StringField({pub, length});
  }

  std::string Finish(std::span<const uint8_t> serverValue, SecretBytes& secret) override {
    if (serverValue.size() != 32) return "Bad curve25519 public key: not 32 bytes";
    EvpPkey peer(EVP_PKEY_new_raw_public_key(EVP_PKEY_X25519, nullptr, serverValue.data(), 32));
    if (!peer || !key_) return "curve25519 key agreement failed " + OpenSSLErrorText();
    // A low-order point from the server gives K = 0, known to anyone (RFC 7748
    // section 6.1). OpenSSL's derivation fails on it; the check below holds
    // should it not.
    const bool derived = Derive(key_.get(), peer.get(), secret);
    key_.reset();
    if (!derived || std::all_of(secret.data(), secret.data() + secret.size(), [](uint8_t b) { return b == 0; })) {
      OpenSSLErrorText();
      secret.Wipe();
      return "curve25519 shared secret is all zero (a low-order point from the server): refused";
    }
    return {};
  }

 private:
  EvpPkey key_;
};

class CurveAgreement final : public SSHKeyAgreement {
 public:
  explicit CurveAgreement(const char* curve) : curve_(curve) {}

  std::vector<uint8_t> Start() override {
    key_.reset(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", curve_));
    uint8_t point[256];
    size_t length = 0;
    if (!key_ || EVP_PKEY_get_octet_string_param(key_.get(), OSSL_PKEY_PARAM_ENCODED_PUBLIC_KEY, point,
                                                 sizeof point, &length) != 1) {
      return {};
    }
    return StringField({point, length});
  }

  std::string Finish(std::span<const uint8_t> serverValue, SecretBytes& secret) override {
    EvpPkey peer = LoadPoint(serverValue);
    if (!peer) return std::string("Bad ") + curve_ + " public key: not a point on the curve";
    if (!key_ || !Derive(key_.get(), peer.get(), secret)) return "ECDH key agreement failed " + OpenSSLErrorText();
    key_.reset();
    return {};
  }

 private:
  EvpPkey LoadPoint(std::span<const uint8_t> point) const {
    // Only the uncompressed form 04 || X || Y is allowed (RFC 5656 section 3.1).
    if (point.empty() || point[0] != 0x04) return nullptr;
    OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_PKEY_PARAM_GROUP_NAME, const_cast<char*>(curve_), 0),
        OSSL_PARAM_construct_octet_string(OSSL_PKEY_PARAM_PUB_KEY, const_cast<uint8_t*>(point.data()),
                                          point.size()),
        OSSL_PARAM_construct_end()};
    EvpPkeyCtx ctx(EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr));
    EVP_PKEY* loaded = nullptr;
    if (!ctx || EVP_PKEY_fromdata_init(ctx.get()) != 1 ||
        EVP_PKEY_fromdata(ctx.get(), &loaded, EVP_PKEY_PUBLIC_KEY, params) != 1) {
      OpenSSLErrorText();
      return nullptr;
    }
    EvpPkey peer(loaded);
    EvpPkeyCtx check(EVP_PKEY_CTX_new_from_pkey(nullptr, peer.get(), nullptr));
    if (!check || EVP_PKEY_public_check(check.get()) != 1) {
      OpenSSLErrorText();
      return nullptr;
    }
    return peer;
  }

  const char* curve_;
  EvpPkey key_;
};

class GroupAgreement final : public SSHKeyAgreement {
 public:
  GroupAgreement(BIGNUM* (*prime)(BIGNUM*), int secretBits)
      : p_(prime(nullptr)), g_(BN_new()), secretBits_(secretBits) {
    BN_set_word(g_.get(), 2);
  }

  std::vector<uint8_t> Start() override {
    EvpPkey params = Load(nullptr, EVP_PKEY_KEY_PARAMETERS);
    EvpPkeyCtx ctx(params ? EVP_PKEY_CTX_new_from_pkey(nullptr, params.get(), nullptr) : nullptr);
    EVP_PKEY* generated = nullptr;
    if (!ctx || EVP_PKEY_keygen_init(ctx.get()) != 1 || EVP_PKEY_generate(ctx.get(), &generated) != 1) return {};
    key_.reset(generated);
    BIGNUM* e = nullptr;
    if (EVP_PKEY_get_bn_param(key_.get(), OSSL_PKEY_PARAM_PUB_KEY, &e) != 1) return {};
    const Bn owned(e);
    std::vector<uint8_t> magnitude(static_cast<size_t>(BN_num_bytes(e)));
    BN_bn2bin(e, magnitude.data());
    return MpintField(magnitude);
  }

  std::string Finish(std::span<const uint8_t> serverValue, SecretBytes& secret) override {
    // f must lie in 2 .. p-2 (RFC 4253 section 8): 0, 1 and p-1 would fix K.
    if (serverValue.empty() || (serverValue[0] & 0x80) != 0) return kBadValue;
    const Bn f(BN_bin2bn(serverValue.data(), static_cast<int>(serverValue.size()), nullptr));
    Bn limit(BN_dup(p_.get()));
    BN_sub_word(limit.get(), 1);
    if (!f || BN_cmp(f.get(), BN_value_one()) <= 0 || BN_cmp(f.get(), limit.get()) >= 0) return kBadValue;
    EvpPkey peer = Load(f.get(), EVP_PKEY_PUBLIC_KEY);
    if (!peer || !key_ || !Derive(key_.get(), peer.get(), secret)) {
      return "Diffie-Hellman key agreement failed " + OpenSSLErrorText();
    }
    key_.reset();
    return {};
  }

 private:
  static constexpr const char* kBadValue = "Bad Diffie-Hellman value in KEXDH_REPLY message";

  EvpPkey Load(const BIGNUM* publicValue, int selection) const {
    ParamBld bld(OSSL_PARAM_BLD_new());
    OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_FFC_P, p_.get());
    OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_FFC_G, g_.get());
    OSSL_PARAM_BLD_push_int(bld.get(), OSSL_PKEY_PARAM_DH_PRIV_LEN, secretBits_);
    if (publicValue != nullptr) OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_PUB_KEY, publicValue);
    const Params params(OSSL_PARAM_BLD_to_param(bld.get()));
    EvpPkeyCtx ctx(EVP_PKEY_CTX_new_from_name(nullptr, "DH", nullptr));
    EVP_PKEY* loaded = nullptr;
    if (!params || !ctx || EVP_PKEY_fromdata_init(ctx.get()) != 1 ||
        EVP_PKEY_fromdata(ctx.get(), &loaded, selection, params.get()) != 1) {
      return nullptr;
    }
    return EvpPkey(loaded);
  }

  Bn p_, g_;
  int secretBits_;
  EvpPkey key_;
};

}  // namespace

std::unique_ptr<SSHKeyAgreement> MakeKeyAgreement(std::string_view kexName) {
  const KexInfo* info = FindKex(kexName);
  if (info == nullptr) return nullptr;
  switch (info->kind) {
    case KexInfo::X25519: return std::make_unique<X25519Agreement>();
    case KexInfo::Curve: return std::make_unique<CurveAgreement>(info->curve);
    case KexInfo::Group: return std::make_unique<GroupAgreement>(info->prime, info->secretBits);
  }
  return nullptr;
}

std::string_view KexDigestName(std::string_view kexName) {
  const KexInfo* info = FindKex(kexName);
  return info == nullptr ? std::string_view{} : info->digest;
}

}  // namespace quill
