#include "ssh/key_file.h"

#include <openssl/core_names.h>
#include <openssl/param_build.h>

#include <cstring>

#include "ssh/base64.h"
#include "ssh/bcrypt_pbkdf.h"
#include "ssh/public_key.h"
#include "ssh/wire_format.h"

namespace quill {
namespace {

constexpr std::string_view kBegin = "-----BEGIN OPENSSH PRIVATE KEY-----";
constexpr std::string_view kEnd = "-----END OPENSSH PRIVATE KEY-----";
constexpr char kMagic[] = "openssh-key-v1";  // with its zero byte

struct ParamBldFree { void operator()(OSSL_PARAM_BLD* bld) const { OSSL_PARAM_BLD_free(bld); } };
struct ParamFree { void operator()(OSSL_PARAM* params) const { OSSL_PARAM_free(params); } };

Bn Positive(std::span<const uint8_t> body) {
  if (body.empty() || (body[0] & 0x80) != 0) return nullptr;
  return Bn(BN_bin2bn(body.data(), static_cast<int>(body.size()), nullptr));
}

EvpPkey FromData(const char* type, OSSL_PARAM_BLD* bld) {
  std::unique_ptr<OSSL_PARAM, ParamFree> params(OSSL_PARAM_BLD_to_param(bld));
  EvpPkeyCtx ctx(EVP_PKEY_CTX_new_from_name(nullptr, type, nullptr));
  EVP_PKEY* key = nullptr;
  if (!params || !ctx || EVP_PKEY_fromdata_init(ctx.get()) != 1 ||
      EVP_PKEY_fromdata(ctx.get(), &key, EVP_PKEY_KEYPAIR, params.get()) != 1) {
    OpenSSLErrorText();
    return nullptr;
  }
  return EvpPkey(key);
}

EvpPkey LoadRsa(SSHWireReader& reader) {
  Bn n = Positive(reader.ReadString()), e = Positive(reader.ReadString()), d = Positive(reader.ReadString());
  Bn iqmp = Positive(reader.ReadString()), p = Positive(reader.ReadString()), q = Positive(reader.ReadString());
  if (reader.Failed() || !n || !e || !d || !iqmp || !p || !q) return nullptr;
  // The file keeps no d mod (p-1) and d mod (q-1): made here for OpenSSL's CRT.
  std::unique_ptr<BN_CTX, decltype(&BN_CTX_free)> ctx(BN_CTX_new(), BN_CTX_free);
  Bn dp(BN_new()), dq(BN_new()), p1(BN_dup(p.get())), q1(BN_dup(q.get()));
  BN_sub_word(p1.get(), 1);
  BN_sub_word(q1.get(), 1);
  BN_mod(dp.get(), d.get(), p1.get(), ctx.get());
  BN_mod(dq.get(), d.get(), q1.get(), ctx.get());
  std::unique_ptr<OSSL_PARAM_BLD, ParamBldFree> bld(OSSL_PARAM_BLD_new());
  OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_N, n.get());
  OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_E, e.get());
  OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_D, d.get());
  OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_FACTOR1, p.get());
  OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_FACTOR2, q.get());
  OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_EXPONENT1, dp.get());
  OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_EXPONENT2, dq.get());
  OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_COEFFICIENT1, iqmp.get());
  return FromData("RSA", bld.get());
}

EvpPkey LoadEcdsa(std::string_view type, SSHWireReader& reader) {
  const std::string_view curve = AsText(reader.ReadString());
  const std::span<const uint8_t> point = reader.ReadString();
  Bn d = Positive(reader.ReadString());
  if (reader.Failed() || !d || type != "ecdsa-sha2-" + std::string(curve)) return nullptr;
  const char* group = curve == "nistp256" ? "P-256" : curve == "nistp384" ? "P-384" : "P-521";
  std::unique_ptr<OSSL_PARAM_BLD, ParamBldFree> bld(OSSL_PARAM_BLD_new());
  OSSL_PARAM_BLD_push_utf8_string(bld.get(), OSSL_PKEY_PARAM_GROUP_NAME, group, 0);
  OSSL_PARAM_BLD_push_octet_string(bld.get(), OSSL_PKEY_PARAM_PUB_KEY, point.data(), point.size());
  OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_PRIV_KEY, d.get());
  return FromData("EC", bld.get());
}

}  // namespace

std::optional<SSHKeyFile> ParseKeyFile(std::string_view text, std::string& problem) {
  const size_t begin = text.find(kBegin);
  const size_t end = text.find(kEnd);
  if (begin == std::string_view::npos || end == std::string_view::npos || end < begin) {
    problem = "not an OpenSSH private key file";
    return std::nullopt;
  }
  std::string base64;
  for (char c : text.substr(begin + kBegin.size(), end - begin - kBegin.size())) {
    if (c != '\n' && c != '\r' && c != ' ' && c != '\t') base64 += c;
  }
  const std::optional<std::vector<uint8_t>> decoded = Base64Decode(base64);
  if (!decoded || decoded->size() < sizeof kMagic ||
      std::memcmp(decoded->data(), kMagic, sizeof kMagic) != 0) {
    problem = "not an openssh-key-v1 key";
    return std::nullopt;
  }
  SSHWireReader reader(std::span<const uint8_t>(*decoded).subspan(sizeof kMagic));
  SSHKeyFile file;
  file.cipher = AsText(reader.ReadString());
  const std::string_view kdf = AsText(reader.ReadString());
  SSHWireReader kdfOptions(reader.ReadString());
  const uint32_t keys = reader.ReadUInt32();
  const std::span<const uint8_t> publicBlob = reader.ReadString();
  const std::span<const uint8_t> privateSection = reader.ReadString();
  if (reader.Failed() || keys != 1) {
    problem = "malformed key file";
    return std::nullopt;
  }
  if (file.cipher != "none" && !(file.cipher == "aes256-ctr" && kdf == "bcrypt")) {
    problem = "key file encrypted with " + file.cipher + "/" + std::string(kdf) + ", not supported";
    return std::nullopt;
  }
  if (file.Encrypted()) {
    const std::span<const uint8_t> salt = kdfOptions.ReadString();
    file.rounds = kdfOptions.ReadUInt32();
    if (kdfOptions.Failed() || salt.empty() || file.rounds == 0) {
      problem = "malformed key file";
      return std::nullopt;
    }
    file.salt.assign(salt.begin(), salt.end());
  }
  file.publicBlob.assign(publicBlob.begin(), publicBlob.end());
  file.privateSection.assign(privateSection.begin(), privateSection.end());
  return file;
}

std::optional<SSHPrivateKey> OpenKeyFile(const SSHKeyFile& file, std::span<const uint8_t> passphrase,
                                         std::string& problem) {
  SecretBytes clear(file.privateSection);
  if (file.Encrypted()) {
    SecretBytes keyAndIv(48);
    if (clear.size() % 16 != 0 ||
        !BcryptPbkdf(passphrase, file.salt, file.rounds, {keyAndIv.data(), keyAndIv.size()})) {
      problem = "malformed key file";
      return std::nullopt;
    }
    EvpCipherCtx ctx(EVP_CIPHER_CTX_new());
    int written = 0;
    EVP_DecryptInit_ex2(ctx.get(), EVP_aes_256_ctr(), keyAndIv.data(), keyAndIv.data() + 32, nullptr);
    EVP_DecryptUpdate(ctx.get(), clear.data(), &written, clear.data(), static_cast<int>(clear.size()));
  }
  SSHWireReader reader(clear.Span());
  const uint32_t check1 = reader.ReadUInt32(), check2 = reader.ReadUInt32();
  if (reader.Failed() || check1 != check2) {
    problem = file.Encrypted() ? "wrong passphrase" : "malformed key file";
    return std::nullopt;
  }
  const std::string_view type = AsText(reader.ReadString());
  SSHPrivateKey key;
  key.publicBlob = file.publicBlob;
  if (type == "ssh-ed25519") {
    const std::span<const uint8_t> pub = reader.ReadString();
    const std::span<const uint8_t> seedAndPub = reader.ReadString();
    if (!reader.Failed() && pub.size() == 32 && seedAndPub.size() == 64) {
      key.key.reset(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, seedAndPub.data(), 32));
    }
  } else if (type == "ssh-rsa") {
    key.key = LoadRsa(reader);
  } else if (type.starts_with("ecdsa-sha2-nistp")) {
    key.key = LoadEcdsa(type, reader);
  } else {
    problem = "unsupported key type " + std::string(type);
    return std::nullopt;
  }
  if (!key.key || KeyBlobType(file.publicBlob) != type) {
    problem = "malformed " + std::string(type) + " key";
    return std::nullopt;
  }
  if (type == "ssh-rsa" && EVP_PKEY_get_bits(key.key.get()) < kMinRsaBits) {
    problem = "RSA key of " + std::to_string(EVP_PKEY_get_bits(key.key.get())) + " bits refused: at least " +
              std::to_string(kMinRsaBits) + " bits are needed";
    return std::nullopt;
  }
  return key;
}

std::vector<uint8_t> SignWithKey(EVP_PKEY* key, std::string_view algorithm, std::span<const uint8_t> data) {
  const std::string digest(SignatureDigest(algorithm));
  EvpMdCtx ctx(EVP_MD_CTX_new());
  size_t length = 0;
  if (!ctx ||
      EVP_DigestSignInit_ex(ctx.get(), nullptr, digest.empty() ? nullptr : digest.c_str(), nullptr, nullptr, key,
                            nullptr) != 1 ||
      EVP_DigestSign(ctx.get(), nullptr, &length, data.data(), data.size()) != 1) {
    OpenSSLErrorText();
    return {};
  }
  std::vector<uint8_t> signature(length);
  if (EVP_DigestSign(ctx.get(), signature.data(), &length, data.data(), data.size()) != 1) {
    OpenSSLErrorText();
    return {};
  }
  signature.resize(length);
  if (algorithm.starts_with("ecdsa-")) signature = EcdsaSignatureFromDer(signature);
  std::vector<uint8_t> blob = StringField({reinterpret_cast<const uint8_t*>(algorithm.data()), algorithm.size()});
  const std::vector<uint8_t> field = StringField(signature);
  blob.insert(blob.end(), field.begin(), field.end());
  return blob;
}

}  // namespace quill
