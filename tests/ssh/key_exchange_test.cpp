// The key exchange against the scripted server: the exchange hash and the six
// derived digests match OpenSSL's computation from the same transcript, the
// packets around NEWKEYS, the host key checks and the algorithm negotiation.
#include "handler_fixture.h"

namespace quill::test {
namespace {

void ExpectSameSecrets(const TSSHHandler& handler, const FakeSSHServer& server) {
  EXPECT_EQ(handler.KeyExchange().ExchangeHash(), server.exchangeHash);
  EXPECT_EQ(handler.KeyExchange().SessionId(), server.sessionId);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(handler.KeyExchange().DerivedDigest(i), server.digests[i]) << "digest " << char('A' + i);
  }
}

struct SecretCase {
  const char* name;
  std::function<bool(const BIGNUM* f, const BIGNUM* k)> filter;
};

class ExchangeHashTest : public HandlerTest, public ::testing::WithParamInterface<SecretCase> {};

// Values whose mpint needs a leading 0x00, or whose lowest byte is 0, or
// which are shorter than the prime, must hash exactly as an independent
// implementation encodes them.
TEST_P(ExchangeHashTest, HashAndDigestsMatchOpenSSL) {
  server.secretFilter = GetParam().filter;
  Make();
  ASSERT_EQ(ReachAuthentication(), 0);
  ExpectSameSecrets(*handler, server);
  EXPECT_EQ(server.TakeMessage()[0], 50);  // and the keys work both ways
}

bool TopBitSet(const BIGNUM* v) { return BN_num_bits(v) == 1024; }
bool LowByteZero(const BIGNUM* v) { return !BN_is_bit_set(v, 0) && Magnitude(v).back() == 0; }
bool ShortByAByte(const BIGNUM* v) { return BN_num_bytes(v) < 128; }

INSTANTIATE_TEST_SUITE_P(
    Values, ExchangeHashTest,
    ::testing::Values(
        SecretCase{"any", nullptr},
        SecretCase{"f_top_bit_set", [](const BIGNUM* f, const BIGNUM*) { return TopBitSet(f); }},
        SecretCase{"k_top_bit_set", [](const BIGNUM*, const BIGNUM* k) { return TopBitSet(k); }},
        SecretCase{"f_top_bit_clear", [](const BIGNUM* f, const BIGNUM*) { return !TopBitSet(f); }},
        SecretCase{"f_lowest_byte_zero", [](const BIGNUM* f, const BIGNUM*) { return LowByteZero(f); }},
        SecretCase{"k_lowest_byte_zero", [](const BIGNUM*, const BIGNUM* k) { return LowByteZero(k); }},
        SecretCase{"k_shorter_than_prime",
                   [](const BIGNUM*, const BIGNUM* k) { return ShortByAByte(k); }}),
    [](const ::testing::TestParamInfo<SecretCase>& info) { return std::string(info.param.name); });

TEST_F(HandlerTest, FirstKexInitOffersEveryAlgorithmBestFirstWithStrictKexAndExtInfo) {
  Make();
  ASSERT_EQ(OpenKex(), 0);
  EXPECT_EQ(server.clientIdentification, "SSH-2.0-QuillmereTelnet");
  const Bytes kexInit = server.TakeMessage();
  WireIn in(kexInit);
  EXPECT_EQ(in.Byte(), 20);
  for (int i = 0; i < 16; ++i) in.Byte();  // cookie
  const char* kex =
      "curve25519-sha256,curve25519-sha256@libssh.org,ecdh-sha2-nistp256,ecdh-sha2-nistp384,ecdh-sha2-nistp521,"
      "diffie-hellman-group16-sha512,diffie-hellman-group18-sha512,diffie-hellman-group14-sha256,"
      "diffie-hellman-group14-sha1,diffie-hellman-group1-sha1,kex-strict-c-v00@openssh.com,ext-info-c";
  const char* hostKey =
      "ssh-ed25519,ecdsa-sha2-nistp256,ecdsa-sha2-nistp384,ecdsa-sha2-nistp521,rsa-sha2-512,rsa-sha2-256,"
      "ssh-rsa,ssh-dss";
  const char* ciphers =
      "chacha20-poly1305@openssh.com,aes128-gcm@openssh.com,aes256-gcm@openssh.com,aes128-ctr,aes192-ctr,"
      "aes256-ctr,3des-cbc";
  const char* macs =
      "hmac-sha2-256-etm@openssh.com,hmac-sha2-512-etm@openssh.com,hmac-sha2-256,hmac-sha2-512,hmac-sha1";
  const char* expected[] = {kex, hostKey, ciphers, ciphers, macs, macs, "none", "none", "", ""};
  for (const char* list : expected) EXPECT_EQ(in.Text(), list);
  EXPECT_EQ(in.Byte(), 0);
  EXPECT_EQ(in.U32(), 0u);
  EXPECT_EQ(in.Remaining(), 0u);
  const Bytes kexDHInit = server.TakeMessage();
  EXPECT_EQ(kexDHInit[0], 30);
  EXPECT_TRUE(server.received.empty());
}

// A host pinned with an RSA key is asked for RSA first, so that a server that
// also has (and would rather use) an ed25519 key is not taken for a new host.
TEST_F(HandlerTest, KeyTypesPinnedForTheHostLeadTheHostKeyList) {
  KnownHosts(knownHostsPath).Add(kTestHost, kTestPort, "ssh-rsa", Wire().Str("ssh-rsa").Str("e").Str("n").Get());
  KnownHosts(knownHostsPath).Add("other.example.test", kTestPort, "ssh-dss", server.HostKeyBlob());
  Make();
  ASSERT_EQ(OpenKex(), 0);
  const Bytes kexInit = server.TakeMessage();
  WireIn in(kexInit);
  for (int i = 0; i < 17; ++i) in.Byte();  // message number, cookie
  in.Str();                                // key exchange
  EXPECT_EQ(in.Text(),
            "rsa-sha2-512,rsa-sha2-256,ssh-rsa,ssh-ed25519,ecdsa-sha2-nistp256,ecdsa-sha2-nistp384,"
            "ecdsa-sha2-nistp521,ssh-dss");
}

TEST_F(HandlerTest, NewKeysGoesOutPlainAndTheServiceRequestIsTheFirstEncryptedPacket) {
  Make();
  ASSERT_EQ(ReachAuthentication(), 0);
  // KEXINIT, KEXDH_INIT, NEWKEYS, SERVICE_REQUEST, USERAUTH_REQUEST.
  ASSERT_EQ(server.receivedSequence.size(), 5u);
  EXPECT_EQ(server.receivedSequence, (std::vector<uint32_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(server.receivedEncrypted, (std::vector<bool>{false, false, false, true, true}));
  EXPECT_EQ(handler->PacketLayer().OutSeq(), 5u);
  EXPECT_EQ(handler->PacketLayer().InSeq(), 4u);  // KEXINIT, KEXDH_REPLY, NEWKEYS, SERVICE_ACCEPT
}

TEST_F(HandlerTest, UnknownNamesInTheServerListsAreIgnored) {
  server.lists[0] = "sntrup761x25519-sha512@openssh.com,diffie-hellman-group-exchange-sha256,diffie-hellman-group1-sha1";
  server.lists[2] = "aes128-cbc,3des-cbc";
  server.lists[4] = "umac-64-etm@openssh.com,hmac-sha1";
  Make();
  EXPECT_EQ(ReachAuthentication(), 0);
}

struct MismatchCase {
  size_t list;
  const char* offer;
  const char* message;
};

class NegotiationTest : public HandlerTest, public ::testing::WithParamInterface<MismatchCase> {};

TEST_P(NegotiationTest, MissingAlgorithmEndsWithAClearMessage) {
  server.lists[GetParam().list] = GetParam().offer;
  Make();
  EXPECT_EQ(OpenKex(), kSSHDisconnected);
  EXPECT_EQ(handler->Message(), GetParam().message);
  EXPECT_TRUE(server.received.empty());  // no KEXINIT answers an unusable offer
}

INSTANTIATE_TEST_SUITE_P(
    Categories, NegotiationTest,
    ::testing::Values(
        // The pseudo-names of the first KEXINIT are never agreed on as a method.
        MismatchCase{0, "sntrup761x25519-sha512@openssh.com,kex-strict-s-v00@openssh.com,ext-info-c",
                     "no common key exchange; server offers: "
                     "sntrup761x25519-sha512@openssh.com,kex-strict-s-v00@openssh.com,ext-info-c"},
        MismatchCase{1, "ssh-ed448,sk-ssh-ed25519@openssh.com",
                     "no common host key; server offers: ssh-ed448,sk-ssh-ed25519@openssh.com"},
        MismatchCase{2, "aes128-cbc,aes256-cbc", "no common cipher; server offers: aes128-cbc,aes256-cbc"},
        MismatchCase{3, "arcfour", "no common cipher; server offers: arcfour"},
        MismatchCase{5, "umac-64@openssh.com", "no common MAC; server offers: umac-64@openssh.com"},
        MismatchCase{6, "zlib@openssh.com", "no common compression; server offers: zlib@openssh.com"},
        MismatchCase{4, "", "no common MAC; server offers: "},
        MismatchCase{0, "x\x1b[2J\r\n\xe2\x81\xa6y", "no common key exchange; server offers: x\\x1b[2J\\x0d\\x0a\\u2066y"}));

TEST_F(HandlerTest, HostKeyOfAnotherTypeFailsBeforeNewKeysIsAnswered) {
  server.hostKeyType = "ssh-rsa";
  Make();
  ASSERT_EQ(OpenKex(), 0);
  EXPECT_EQ(ReplyKex(), kSSHHostKeyFailed);
  EXPECT_EQ(handler->Message(), "Host key verification failed: Key type does not match ssh-dss");
  EXPECT_TRUE(server.received.empty());
  EXPECT_FALSE(handler->PacketLayer().Encrypting());
}

TEST_F(HandlerTest, SignatureChangedInOneBitFailsBeforeNewKeysIsAnswered) {
  server.corruptSignature = true;
  Make();
  TrustServerKey();  // a known key does not excuse a bad signature
  ASSERT_EQ(OpenKex(), 0);
  EXPECT_EQ(ReplyKex(), kSSHHostKeyFailed);
  EXPECT_TRUE(server.received.empty());
  EXPECT_EQ(Send({6}), kSSHHostKeyFailed);  // over: nothing more is taken
}

// What follows the end in the same read (here bytes under keys never
// installed, as a server's EXT_INFO after its NEWKEYS) does not replace the reason.
TEST_F(HandlerTest, FramingErrorAfterTheEndKeepsTheFirstReason) {
  server.corruptSignature = true;
  Make();
  ASSERT_EQ(OpenKex(), 0);
  EXPECT_EQ(server.TakeMessage()[0], 20);
  const Bytes reply = server.KexDHReply(server.TakeMessage());
  const Bytes notPlain = {0, 0, 0, 13, 4, 1, 2, 3};
  EXPECT_EQ(Deliver(Concat({server.Packet(reply), server.Packet({21}), notPlain})), kSSHHostKeyFailed);
  EXPECT_EQ(handler->Message(), "Host key verification failed: Bad signature");
}

class DHRangeTest : public HandlerTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DHRangeTest, ServerValueOutsideTheGroupRangeIsRefused) {
  Make();
  ASSERT_EQ(OpenKex(), 0);
  server.TakeMessage();
  server.TakeMessage();
  Bignum f = HexBignum(GetParam());
  const Bytes signature = Wire().Str("ssh-dss").Str(Bytes(40, 1));
  EXPECT_EQ(Send(Wire().Byte(31).Str(server.HostKeyBlob()).Mpint(f.get()).Str(signature)),
            kSSHDisconnected);
  EXPECT_EQ(handler->Message(), "Bad Diffie-Hellman value in KEXDH_REPLY message");
  EXPECT_TRUE(server.received.empty());
}

// 0, 1, p-1, p, and a value longer than the prime.
INSTANTIATE_TEST_SUITE_P(
    Values, DHRangeTest,
    ::testing::Values("0", "1",
                      "FFFFFFFFFFFFFFFFC90FDAA22168C234C4C6628B80DC1CD129024E088A67CC74020BBEA63B139B22514A08798E34"
                      "04DDEF9519B3CD3A431B302B0A6DF25F14374FE1356D6D51C245E485B576625E7EC6F44C42E9A637ED6B0BFF5CB6"
                      "F406B7EDEE386BFB5A899FA5AE9F24117C4B1FE649286651ECE65381FFFFFFFFFFFFFFFE",
                      "FFFFFFFFFFFFFFFFC90FDAA22168C234C4C6628B80DC1CD129024E088A67CC74020BBEA63B139B22514A08798E34"
                      "04DDEF9519B3CD3A431B302B0A6DF25F14374FE1356D6D51C245E485B576625E7EC6F44C42E9A637ED6B0BFF5CB6"
                      "F406B7EDEE386BFB5A899FA5AE9F24117C4B1FE649286651ECE65381FFFFFFFFFFFFFFFF",
                      "1000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                      "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                      "0000000000000000000000000000000000000000000000000000000000000000000000000000"));

TEST_F(HandlerTest, KeyExchangeMessagesOutOfOrderEndTheConnection) {
  Make();
  ASSERT_EQ(OpenKex(), 0);
  EXPECT_EQ(Send({21}), kSSHDisconnected);  // NEWKEYS before KEXDH_REPLY
  EXPECT_EQ(handler->Message(), "Unexpected NEWKEYS message");
}

}  // namespace
}  // namespace quill::test
