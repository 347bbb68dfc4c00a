// Host key signatures and key agreement against keys and values OpenSSL makes
// in the test: each key type verifies, and every refusal the client must make
// (a name other than the one agreed, a changed bit, a short RSA key, a point
// off the curve, an all-zero X25519 result) happens with a clear reason.
#include <gtest/gtest.h>
#include <openssl/core_names.h>
#include <openssl/ec.h>

#include "fake_server.h"
#include "ssh/key_agreement.h"
#include "ssh/public_key.h"

namespace quill::test {
namespace {

struct TestKey {
  EvpPkey key;
  Bytes blob;
};

TestKey MakeKey(const std::string& type, int bits = 2048) {
  TestKey made;
  if (type == "ssh-ed25519") {
    made.key.reset(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"));
    Bytes pub(32);
    size_t length = pub.size();
    EVP_PKEY_get_raw_public_key(made.key.get(), pub.data(), &length);
    made.blob = Wire().Str(type).Str(pub);
  } else if (type.starts_with("ecdsa-sha2-nistp")) {
    const std::string bitsText = type.substr(16);
    const std::string group = "P-" + bitsText;
    made.key.reset(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", group.c_str()));
    Bytes point(200);
    size_t length = 0;
    EVP_PKEY_get_octet_string_param(made.key.get(), OSSL_PKEY_PARAM_ENCODED_PUBLIC_KEY, point.data(), point.size(),
                                    &length);
    point.resize(length);
    made.blob = Wire().Str(type).Str("nistp" + bitsText).Str(point);
  } else {
    made.key.reset(EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", static_cast<size_t>(bits)));
    BIGNUM *n = nullptr, *e = nullptr;
    EVP_PKEY_get_bn_param(made.key.get(), OSSL_PKEY_PARAM_RSA_N, &n);
    EVP_PKEY_get_bn_param(made.key.get(), OSSL_PKEY_PARAM_RSA_E, &e);
    made.blob = Wire().Str("ssh-rsa").Mpint(e).Mpint(n);
    BN_free(n);
    BN_free(e);
  }
  return made;
}

// algorithm's signature blob of data, as a server would send it.
Bytes Sign(const TestKey& key, const std::string& algorithm, const Bytes& data) {
  const std::string_view digest = SignatureDigest(algorithm);
  const std::string md(digest);
  EvpMdCtx ctx(EVP_MD_CTX_new());
  EVP_DigestSignInit_ex(ctx.get(), nullptr, md.empty() ? nullptr : md.c_str(), nullptr, nullptr, key.key.get(),
                        nullptr);
  size_t length = 0;
  EVP_DigestSign(ctx.get(), nullptr, &length, data.data(), data.size());
  Bytes signature(length);
  EVP_DigestSign(ctx.get(), signature.data(), &length, data.data(), data.size());
  signature.resize(length);
  if (algorithm.starts_with("ecdsa")) {
    const uint8_t* in = signature.data();
    ECDSA_SIG* sig = d2i_ECDSA_SIG(nullptr, &in, static_cast<long>(signature.size()));
    signature = Wire().Mpint(ECDSA_SIG_get0_r(sig)).Mpint(ECDSA_SIG_get0_s(sig));
    ECDSA_SIG_free(sig);
  }
  return Wire().Str(algorithm).Str(signature);
}

const Bytes kHash = ToBytes("exchange hash H, 32 bytes long..");

TEST(HostKeySignature, EveryKeyTypeVerifiesAndAChangedBitFails) {
  const std::pair<const char*, const char*> cases[] = {
      {"ssh-ed25519", "ssh-ed25519"}, {"ecdsa-sha2-nistp256", "ecdsa-sha2-nistp256"},
      {"ecdsa-sha2-nistp384", "ecdsa-sha2-nistp384"}, {"ecdsa-sha2-nistp521", "ecdsa-sha2-nistp521"},
      {"ssh-rsa", "rsa-sha2-512"}, {"ssh-rsa", "rsa-sha2-256"}, {"ssh-rsa", "ssh-rsa"}};
  for (const auto& [type, algorithm] : cases) {
    const TestKey key = MakeKey(type);
    Bytes signature = Sign(key, algorithm, kHash);
    EXPECT_EQ(VerifySignature(algorithm, key.blob, signature, kHash), "") << algorithm;
    Bytes otherHash = kHash;
    otherHash[5] ^= 1;
    EXPECT_EQ(VerifySignature(algorithm, key.blob, signature, otherHash), "Bad signature") << algorithm;
    signature[signature.size() - 3] ^= 0x20;
    EXPECT_NE(VerifySignature(algorithm, key.blob, signature, kHash), "") << algorithm;
  }
}

TEST(HostKeySignature, SignatureMustCarryTheAgreedAlgorithm) {
  const TestKey rsa = MakeKey("ssh-rsa");
  // A server may not answer rsa-sha2-512 with a SHA-1 signature.
  EXPECT_EQ(VerifySignature("rsa-sha2-512", rsa.blob, Sign(rsa, "ssh-rsa", kHash), kHash),
            "Signature is ssh-rsa, not rsa-sha2-512");
  const TestKey ed = MakeKey("ssh-ed25519");
  EXPECT_EQ(VerifySignature("ecdsa-sha2-nistp256", ed.blob, Sign(ed, "ssh-ed25519", kHash), kHash),
            "Signature is ssh-ed25519, not ecdsa-sha2-nistp256");
}

TEST(HostKeySignature, RsaUnder2048BitsIsRefused) {
  const TestKey small = MakeKey("ssh-rsa", 1024);
  EXPECT_EQ(VerifySignature("rsa-sha2-256", small.blob, Sign(small, "rsa-sha2-256", kHash), kHash),
            "RSA key of 1024 bits refused: at least 2048 bits are needed");
}

TEST(HostKeySignature, EcdsaPointOffTheCurveIsRefused) {
  TestKey key = MakeKey("ecdsa-sha2-nistp256");
  const Bytes signature = Sign(key, "ecdsa-sha2-nistp256", kHash);
  key.blob.back() ^= 1;  // Y changed: the point leaves the curve
  EXPECT_EQ(VerifySignature("ecdsa-sha2-nistp256", key.blob, signature, kHash),
            "ecdsa-sha2-nistp256 key refused: its point is not on the curve");
}

// K from the client's agreement equals the one OpenSSL computes on the server's side.
TEST(KeyAgreement, SharedSecretMatchesThePeer) {
  for (const char* kex : {"curve25519-sha256", "ecdh-sha2-nistp256", "ecdh-sha2-nistp521",
                          "diffie-hellman-group14-sha256"}) {
    auto agreement = MakeKeyAgreement(kex);
    ASSERT_NE(agreement, nullptr);
    const Bytes clientField = agreement->Start();
    WireIn in(clientField);
    const Bytes clientValue = in.Str();
    EvpPkey server;
    Bytes serverValue;
    EvpPkey client;
    if (std::string(kex).starts_with("curve")) {
      server.reset(EVP_PKEY_Q_keygen(nullptr, nullptr, "X25519"));
      serverValue.resize(32);
      size_t length = 32;
      EVP_PKEY_get_raw_public_key(server.get(), serverValue.data(), &length);
      client.reset(EVP_PKEY_new_raw_public_key(EVP_PKEY_X25519, nullptr, clientValue.data(), clientValue.size()));
    } else if (std::string(kex).starts_with("ecdh")) {
      const char* group = std::string(kex).ends_with("256") ? "P-256" : "P-521";
      server.reset(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", group));
      serverValue.resize(200);
      size_t length = 0;
      EVP_PKEY_get_octet_string_param(server.get(), OSSL_PKEY_PARAM_ENCODED_PUBLIC_KEY, serverValue.data(),
                                      serverValue.size(), &length);
      serverValue.resize(length);
      client.reset(EVP_PKEY_dup(server.get()));
      EVP_PKEY_set_octet_string_param(client.get(), OSSL_PKEY_PARAM_ENCODED_PUBLIC_KEY,
                                      const_cast<uint8_t*>(clientValue.data()), clientValue.size());
    } else {
      continue;  // the groups are covered by the legacy exchange tests and interop
    }
    EvpPkeyCtx ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, server.get(), nullptr));
    size_t length = 0;
    EVP_PKEY_derive_init(ctx.get());
    EVP_PKEY_derive_set_peer(ctx.get(), client.get());
    EVP_PKEY_derive(ctx.get(), nullptr, &length);
    Bytes expected(length);
    EVP_PKEY_derive(ctx.get(), expected.data(), &length);
    SecretBytes secret;
    EXPECT_EQ(agreement->Finish(serverValue, secret), "") << kex;
    EXPECT_EQ(Bytes(secret.data(), secret.data() + secret.size()), expected) << kex;
  }
}

TEST(KeyAgreement, WeakOrForeignServerValuesAreRefused) {
  struct Case {
    const char* kex;
    Bytes value;
    const char* reasonStart;
  };
  Bytes offCurve(65, 0x01);
  offCurve[0] = 0x04;
  const Case cases[] = {
      // u = 0 is of low order: K would be all zero.
      {"curve25519-sha256", Bytes(32, 0), "curve25519 shared secret is all zero (a low-order point"},
      {"curve25519-sha256", Bytes{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       "curve25519 shared secret is all zero (a low-order point"},
      {"curve25519-sha256", Bytes(31, 9), "Bad curve25519 public key: not 32 bytes"},
      {"ecdh-sha2-nistp256", offCurve, "Bad P-256 public key: not a point on the curve"},
      {"ecdh-sha2-nistp256", Bytes(33, 0x02), "Bad P-256 public key: not a point on the curve"},
      {"diffie-hellman-group14-sha256", Bytes{1}, "Bad Diffie-Hellman value in KEXDH_REPLY message"},
      {"diffie-hellman-group14-sha256", Bytes{0x80, 1}, "Bad Diffie-Hellman value in KEXDH_REPLY message"},
  };
  for (const Case& c : cases) {
    auto agreement = MakeKeyAgreement(c.kex);
    agreement->Start();
    SecretBytes secret;
    const std::string reason = agreement->Finish(c.value, secret);
    EXPECT_TRUE(reason.starts_with(c.reasonStart)) << c.kex << ": " << reason;
    EXPECT_TRUE(secret.empty() || reason.empty()) << c.kex;
  }
}

}  // namespace
}  // namespace quill::test
