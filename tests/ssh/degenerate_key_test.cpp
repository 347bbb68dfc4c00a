// Host keys whose signatures prove nothing are refused where the key blob is read, with
// the reason: DSS keys of other sizes than OpenSSH's, a composite q, g or y outside
// the group of order q, and RSA keys with a useless exponent or an even modulus.
#include <openssl/core_names.h>

#include "handler_fixture.h"
#include "ssh/public_key.h"

namespace quill::test {
namespace {

const Bytes kHash = ToBytes("exchange hash H, 32 bytes long..");
// r = s = 1: the signature a key with g = y = 1 takes for every hash.
const Bytes kOnesSignature = Concat({Wire().Str("ssh-dss").Get(), Wire().Str(Concat({Bytes(19, 0), Bytes{1}, Bytes(19, 0), Bytes{1}})).Get()});

Bignum Plus(const BIGNUM* value, long delta) {
  Bignum result(BN_dup(value));
  if (delta >= 0) BN_add_word(result.get(), static_cast<BN_ULONG>(delta));
  else BN_sub_word(result.get(), static_cast<BN_ULONG>(-delta));
  return result;
}

Bytes DssBlob(const BIGNUM* p, const BIGNUM* q, const BIGNUM* g, const BIGNUM* y) {
  return Wire().Str("ssh-dss").Mpint(p).Mpint(q).Mpint(g).Mpint(y);
}

TEST(DegenerateHostKey, DssKeysOutsideOpenSSHsShapeAreRefusedWithTheReason) {
  const Bignum p = HexBignum(kHostKeyA.p), q = HexBignum(kHostKeyA.q), g = HexBignum(kHostKeyA.g),
               y = HexBignum(kHostKeyA.y);
  const Bignum one = HexBignum("1"), p2048 = HexBignum(std::string(512, 'f').c_str());
  const Bignum qOf161Bits = HexBignum(("1" + std::string(40, '0')).c_str());
  const std::string rule = " refused: a prime q, 1 < g < p and 1 < y < p with g^q = y^q = 1 mod p are needed";
  const std::string sizes = " refused: p must have 1024 bits and q 160";
  struct Case {
    const char* name;
    Bytes blob;
    std::string problem;
  };
  const Case cases[] = {
      {"tiny group, g = y = 1", DssBlob(HexBignum("17").get(), HexBignum("b").get(), one.get(), one.get()),
       "ssh-dss key with a 5-bit p" + sizes},
      {"2048-bit p", DssBlob(p2048.get(), q.get(), g.get(), y.get()), "ssh-dss key with a 2048-bit p" + sizes},
      {"161-bit q", DssBlob(p.get(), qOf161Bits.get(), g.get(), y.get()), "ssh-dss key with a 161-bit q" + sizes},
      {"composite q", DssBlob(p.get(), Plus(q.get(), 1).get(), g.get(), y.get()), "ssh-dss key whose q is not prime" + rule},
      {"g = 1", DssBlob(p.get(), q.get(), one.get(), y.get()), "ssh-dss key whose g is not of order q" + rule},
      {"g = p - 1", DssBlob(p.get(), q.get(), Plus(p.get(), -1).get(), y.get()), "ssh-dss key whose g is not of order q" + rule},
      {"g = p + g", DssBlob(p.get(), q.get(), [&] { Bignum s(BN_new()); BN_add(s.get(), p.get(), g.get()); return s; }().get(), y.get()),
       "ssh-dss key whose g is not of order q" + rule},
      {"y = 1", DssBlob(p.get(), q.get(), g.get(), one.get()), "ssh-dss key whose y is not in g's group" + rule},
      {"y = 2, not of order q", DssBlob(p.get(), q.get(), g.get(), HexBignum("2").get()), "ssh-dss key whose y is not in g's group" + rule},
      {"y = p", DssBlob(p.get(), q.get(), g.get(), p.get()), "ssh-dss key whose y is not in g's group" + rule},
      {"g = 0", DssBlob(p.get(), q.get(), HexBignum("0").get(), y.get()), "Malformed ssh-dss key"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VerifySignature("ssh-dss", c.blob, kOnesSignature, kHash), c.problem) << c.name;
  }
  // The genuine key is read and only the signature fails.
  EXPECT_EQ(VerifySignature("ssh-dss", DssBlob(p.get(), q.get(), g.get(), y.get()), kOnesSignature, kHash),
            "Bad signature");
}

TEST(DegenerateHostKey, RsaKeysWithAUselessExponentOrAnEvenModulusAreRefused) {
  EvpPkey made(EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", size_t{2048}));
  BIGNUM* n = nullptr;
  EVP_PKEY_get_bn_param(made.get(), OSSL_PKEY_PARAM_RSA_N, &n);
  const Bignum modulus(n);
  const Bignum evenModulus = Plus(modulus.get(), 1);
  const Bignum hugeExponent = HexBignum(("1" + std::string(40, '0')).c_str());
  struct Case {
    Bytes blob;
    std::string problem;
  };
  const Case cases[] = {
      {Wire().Str("ssh-rsa").Mpint(HexBignum("1").get()).Mpint(modulus.get()),
       "ssh-rsa key with the exponent 1 refused: an odd exponent of at least 3 is needed"},
      {Wire().Str("ssh-rsa").Mpint(HexBignum("10000").get()).Mpint(modulus.get()),
       "ssh-rsa key with the exponent 65536 refused: an odd exponent of at least 3 is needed"},
      {Wire().Str("ssh-rsa").Mpint(hugeExponent.get()).Mpint(modulus.get()),
       "ssh-rsa key with the exponent of 161 bits refused: an odd exponent of at least 3 is needed"},
      {Wire().Str("ssh-rsa").Mpint(HexBignum("10001").get()).Mpint(evenModulus.get()),
       "ssh-rsa key with an even modulus refused"},
  };
  for (const Case& c : cases) {
    // With e = 1 the signature of any value is the value itself.
    const Bytes signature = Wire().Str("rsa-sha2-256").Str(Bytes(256, 7));
    std::string problem;
    EXPECT_EQ(LoadPublicKey(c.blob, problem), nullptr) << c.problem;
    EXPECT_EQ(problem, c.problem);
    EXPECT_EQ(VerifySignature("rsa-sha2-256", c.blob, signature, kHash), c.problem);
  }
}

// The key in the server's KEXDH_REPLY swapped for one with g = y = 1 and the signature
// for r = s = 1, which such a key verifies whatever was hashed.
TEST_F(HandlerTest, DegenerateHostKeyEndsTheExchangeWithTheReason) {
  Make();
  ASSERT_EQ(OpenKex(), 0);
  server.TakeMessage();
  const Bytes reply = server.KexDHReply(server.TakeMessage());
  WireIn in(reply);
  in.Byte();
  in.Str();
  const Bytes f = in.Str();
  const Bignum one = HexBignum("1");
  const Bytes forged = Wire().Byte(31).Str(DssBlob(HexBignum("17").get(), HexBignum("b").get(), one.get(), one.get()))
                           .Str(f).Str(kOnesSignature);
  EXPECT_EQ(Deliver(Concat({server.Packet(forged), server.Packet({21})})), kSSHHostKeyFailed);
  EXPECT_EQ(handler->Message(),
            "Host key verification failed: ssh-dss key with a 5-bit p refused: p must have 1024 bits and q 160");
  EXPECT_TRUE(server.received.empty());
}

}  // namespace
}  // namespace quill::test
