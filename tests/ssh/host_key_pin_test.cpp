// Host-key pinning: a known key goes on, a new or changed key pauses the
// handler until the caller decides, and nothing is sent meanwhile.
#include <fstream>

#include "handler_fixture.h"
#include "ssh/base64.h"

namespace quill::test {
namespace {

std::string FingerprintOf(const DsaTestKey& key) {
  return HostKeyFingerprint(FakeSSHServer(key).HostKeyBlob());
}

TEST_F(HandlerTest, KnownKeyGoesOnWithoutAQuestion) {
  Make();
  TrustServerKey();
  ASSERT_EQ(OpenKex(), 0);
  EXPECT_EQ(ReplyKex(), 0);
  EXPECT_EQ(server.TakeMessage(), Bytes{21});
}

TEST_F(HandlerTest, NewKeyPausesUntilAcceptedAndNothingIsSentMeanwhile) {
  Make("alice", "s3cret");
  ASSERT_EQ(OpenKex(), 0);
  ASSERT_EQ(ReplyKex(), kSSHHostKeyConfirm);
  const SSHHostKeyQuestion& question = handler->PendingHostKey();
  EXPECT_EQ(question.status, HostKeyStatus::New);
  EXPECT_EQ(question.host, kTestHost);
  EXPECT_EQ(question.port, kTestPort);
  EXPECT_EQ(question.keyType, "ssh-dss");
  EXPECT_EQ(question.fingerprint, FingerprintOf(kHostKeyA));
  EXPECT_EQ(question.fingerprint.rfind("SHA256:", 0), 0u);
  EXPECT_TRUE(server.received.empty());  // no NEWKEYS yet

  // More bytes while paused are kept, not acted upon.
  EXPECT_EQ(Deliver(server.Packet(Wire().Byte(2).Str("ignored"))), 0);
  EXPECT_TRUE(server.received.empty());

  // NEWKEYS arrived in the same read as the reply; it is answered now.
  EXPECT_EQ(handler->ContinueHostKey(HostKeyDecision::AcceptOnce), 0);
  EXPECT_EQ(server.TakeMessage(), Bytes{21});
  EXPECT_EQ(server.TakeMessage(), Wire().Byte(5).Str("ssh-userauth").Get());
  EXPECT_EQ(Send({6}), 0);
  EXPECT_EQ(server.TakeMessage()[0], 50);
  // Accepted once: the store still does not know the key.
  EXPECT_EQ(KnownHosts(knownHostsPath).Lookup(kTestHost, kTestPort, "ssh-dss", server.HostKeyBlob()).status,
            HostKeyStatus::New);
}

TEST_F(HandlerTest, AcceptAndSaveFilesTheKeySoTheNextConnectionGoesOn) {
  Make();
  ASSERT_EQ(OpenKex(), 0);
  ASSERT_EQ(ReplyKex(), kSSHHostKeyConfirm);
  EXPECT_EQ(handler->ContinueHostKey(HostKeyDecision::AcceptAndSave), 0);
  EXPECT_EQ(handler->HostKeySaveError(), "");
  EXPECT_EQ(server.TakeMessage(), Bytes{21});
  EXPECT_EQ(KnownHosts(knownHostsPath).Lookup(kTestHost, kTestPort, "ssh-dss", server.HostKeyBlob()).status,
            HostKeyStatus::Known);
}

TEST_F(HandlerTest, SaveFailureIsReportedAndTheConnectionGoesOn) {
  knownHostsPath = "/proc/quill-no-such-place/known_hosts";
  Make();
  ASSERT_EQ(OpenKex(), 0);
  ASSERT_EQ(ReplyKex(), kSSHHostKeyConfirm);
  EXPECT_EQ(handler->ContinueHostKey(HostKeyDecision::AcceptAndSave), 0);
  EXPECT_NE(handler->HostKeySaveError(), "");
  EXPECT_EQ(server.TakeMessage(), Bytes{21});
}

TEST_F(HandlerTest, ChangedKeyReportsBothFingerprintsAndAbortDisconnects) {
  KnownHosts(knownHostsPath).Add(kTestHost, kTestPort, "ssh-dss", FakeSSHServer(kHostKeyB).HostKeyBlob());
  Make("alice", "s3cret");
  ASSERT_EQ(OpenKex(), 0);
  ASSERT_EQ(ReplyKex(), kSSHHostKeyConfirm);
  const SSHHostKeyQuestion& question = handler->PendingHostKey();
  EXPECT_EQ(question.status, HostKeyStatus::Changed);
  EXPECT_EQ(question.fingerprint, FingerprintOf(kHostKeyA));
  EXPECT_EQ(question.knownFingerprint, FingerprintOf(kHostKeyB));
  EXPECT_TRUE(server.received.empty());

  EXPECT_EQ(handler->ContinueHostKey(HostKeyDecision::Abort), kSSHHostKeyFailed);
  EXPECT_EQ(handler->Message(), "Host key not accepted");
  // Only a plain DISCONNECT went out: no NEWKEYS, no password.
  EXPECT_EQ(server.TakeMessage(), Wire().Byte(1).U32(9).Str("Host key not accepted").Str("en").Get());
  EXPECT_TRUE(server.received.empty());
  EXPECT_EQ(Send({6}), kSSHHostKeyFailed);
}

// OpenSSH's warning: a host known by an ed25519 key now offers a DSS key. The question
// says which types are on file; accepting it adds the new key beside the old one.
TEST_F(HandlerTest, KeyOfAnotherTypeThanTheOneOnFileIsAskedAboutWithTheTypesOnFile) {
  KnownHosts(knownHostsPath).Add(kTestHost, kTestPort, "ssh-ed25519", Bytes(51, 7));
  KnownHosts(knownHostsPath).Add(kTestHost, kTestPort + 1, "ssh-rsa", Bytes(51, 8));  // another port
  Make("alice", "s3cret");
  ASSERT_EQ(OpenKex(), 0);
  ASSERT_EQ(ReplyKex(), kSSHHostKeyConfirm);
  const SSHHostKeyQuestion& question = handler->PendingHostKey();
  EXPECT_EQ(question.status, HostKeyStatus::OtherTypeKnown);
  EXPECT_EQ(question.keyType, "ssh-dss");
  EXPECT_EQ(question.fingerprint, FingerprintOf(kHostKeyA));
  EXPECT_EQ(question.knownTypes, std::vector<std::string>{"ssh-ed25519"});
  EXPECT_TRUE(server.received.empty());  // no NEWKEYS, no password
  EXPECT_EQ(handler->ContinueHostKey(HostKeyDecision::AcceptAndSave), 0);
  EXPECT_EQ(server.TakeMessage(), Bytes{21});
  EXPECT_EQ(KnownHosts(knownHostsPath).KeyTypes(kTestHost, kTestPort),
            (std::vector<std::string>{"ssh-ed25519", "ssh-dss"}));
}

// A revoked key is refused without a question, also beside a line that trusts it, so
// no answer (such as accepting new keys) can let it through.
TEST_F(HandlerTest, RevokedKeyEndsTheConnectionWithoutAQuestion) {
  TrustServerKey();
  {
    std::ofstream file(knownHostsPath, std::ios::app);
    file << "@revoked other.example ssh-dss " << Base64Encode(server.HostKeyBlob()) << "\n";
  }
  Make("alice", "s3cret");
  ASSERT_EQ(OpenKex(), 0);
  EXPECT_EQ(ReplyKex(), kSSHHostKeyFailed);
  EXPECT_NE(handler->Message().find(FingerprintOf(kHostKeyA)), std::string::npos) << handler->Message();
  EXPECT_NE(handler->Message().find("revoked"), std::string::npos) << handler->Message();
  EXPECT_EQ(server.TakeMessage(), Wire().Byte(1).U32(9).Str("Host key not accepted").Str("en").Get());
  EXPECT_TRUE(server.received.empty());  // no NEWKEYS, no password
  EXPECT_EQ(handler->ContinueHostKey(HostKeyDecision::AcceptAndSave), kSSHHostKeyFailed);
  EXPECT_TRUE(server.received.empty());
}

TEST_F(HandlerTest, BytesKeptWhilePausedAreBounded) {
  Make();
  ASSERT_EQ(OpenKex(), 0);
  ASSERT_EQ(ReplyKex(), kSSHHostKeyConfirm);
  EXPECT_EQ(Deliver(Bytes(4 * 131072, 0)), kSSHDisconnected);
  EXPECT_EQ(handler->Message(), "Too much data while the host key awaits confirmation");
  EXPECT_EQ(handler->ContinueHostKey(HostKeyDecision::AcceptOnce), kSSHDisconnected);
  EXPECT_TRUE(server.received.empty());
}

TEST_F(HandlerTest, ContinueWithoutAQuestionDoesNothing) {
  Make();
  EXPECT_EQ(handler->ContinueHostKey(HostKeyDecision::AcceptOnce), 0);
  EXPECT_EQ(handler->ContinueHostKey(HostKeyDecision::Abort), 0);
  EXPECT_TRUE(sent.empty());
}

}  // namespace
}  // namespace quill::test
