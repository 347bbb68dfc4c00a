// User authentication against the scripted server: keyboard-interactive
// questions asked one by one with their echo setting, a key file offered,
// its passphrase asked and its signature checked, and the RSA algorithm
// taken from the server's server-sig-algs.
#include "handler_fixture.h"
#include "ssh/public_key.h"
#include "ssh_keygen.h"

namespace quill::test {
namespace {

int32_t Answer(TSSHHandler& handler, std::string_view line) {
  return handler.SubmitLogin(reinterpret_cast<const uint8_t*>(line.data()), line.size());
}

TEST_F(HandlerTest, KeyboardInteractiveAsksEachQuestionWithItsEchoAndSendsTheAnswersTogether) {
  Make("alice", "");
  ASSERT_EQ(ReachAuthentication(), 0);
  EXPECT_EQ(server.TakeMessage(), Wire().Byte(50).Str("alice").Str("ssh-connection").Str("none").Get());
  ASSERT_EQ(Send(Wire().Byte(51).Str("keyboard-interactive").Byte(0)), 0);
  EXPECT_EQ(server.TakeMessage(),
            Wire().Byte(50).Str("alice").Str("ssh-connection").Str("keyboard-interactive").Str("").Str("").Get());
  ASSERT_EQ(Send(Wire().Byte(60).Str("Login").Str("Two\nquestions").Str("").U32(2).Str("Code: ").Byte(1)
                     .Str("Secret\x1b[2J: ").Byte(0)),
            kSSHLoginPrompt);
  EXPECT_EQ(handler->Message(), "Login Two questions Code: \r\n");
  EXPECT_TRUE(handler->PromptEchoes());
  EXPECT_EQ(Answer(*handler, "123456\r"), kSSHLoginPrompt);
  EXPECT_EQ(handler->Message(), "Secret\\x1b[2J: \r\n");  // control bytes from the server made visible
  EXPECT_FALSE(handler->PromptEchoes());
  EXPECT_TRUE(server.received.empty());
  EXPECT_EQ(Answer(*handler, "s3\r"), 0);
  EXPECT_EQ(server.TakeMessage(), Wire().Byte(61).U32(2).Str("123456").Str("s3").Get());
  EXPECT_EQ(Send({52}), 0);
  EXPECT_EQ(server.TakeMessage()[0], 90);  // CHANNEL_OPEN
}

TEST_F(HandlerTest, KeyFileIsOfferedThenSignedOnceItsPassphraseIsGiven) {
  const SshKeygenFile key("ed25519", 0, "pass phrase");
  if (!key.Made()) GTEST_SKIP() << "ssh-keygen is not available";
  SSHAuthOptions auth;
  auth.identityFiles = {key.Path()};
  Make("alice", "s3cret", auth);
  ASSERT_EQ(ReachAuthentication(), 0);
  // With a key to offer, the server is asked for its methods first.
  EXPECT_EQ(server.TakeMessage(), Wire().Byte(50).Str("alice").Str("ssh-connection").Str("none").Get());
  ASSERT_EQ(Send(Wire().Byte(51).Str("publickey,password").Byte(0)), 0);
  const Bytes queryBytes = server.TakeMessage();
  WireIn query(queryBytes);
  EXPECT_EQ(query.Byte(), 50);
  EXPECT_EQ(query.Text(), "alice");
  EXPECT_EQ(query.Text(), "ssh-connection");
  EXPECT_EQ(query.Text(), "publickey");
  EXPECT_EQ(query.Byte(), 0);  // a question, no signature yet
  EXPECT_EQ(query.Text(), "ssh-ed25519");
  const Bytes blob = query.Str();
  EXPECT_EQ(KeyBlobType(blob), "ssh-ed25519");

  ASSERT_EQ(Send(Wire().Byte(60).Str("ssh-ed25519").Str(blob)), kSSHLoginPrompt);
  EXPECT_EQ(handler->Message(), "passphrase for " + key.Path() + ":\r\n");
  EXPECT_FALSE(handler->PromptEchoes());
  EXPECT_EQ(Answer(*handler, "not it\r"), kSSHLoginPrompt);
  EXPECT_EQ(handler->Message(), "wrong passphrase; passphrase for " + key.Path() + ":\r\n");
  EXPECT_TRUE(server.received.empty());
  EXPECT_EQ(Answer(*handler, "pass phrase\r"), 0);

  const Bytes requestBytes = server.TakeMessage();
  WireIn request(requestBytes);
  EXPECT_EQ(request.Byte(), 50);
  for (const char* field : {"alice", "ssh-connection", "publickey"}) EXPECT_EQ(request.Text(), field);
  EXPECT_EQ(request.Byte(), 1);
  EXPECT_EQ(request.Text(), "ssh-ed25519");
  EXPECT_EQ(request.Str(), blob);
  const Bytes signature = request.Str();
  const Bytes signedData = Wire().Str(server.sessionId).Byte(50).Str("alice").Str("ssh-connection")
                               .Str("publickey").Byte(1).Str("ssh-ed25519").Str(blob);
  EXPECT_EQ(VerifySignature("ssh-ed25519", blob, signature, signedData), "");
}

TEST_F(HandlerTest, RsaKeySignsWithTheSha2AlgorithmTheServerLists) {
  const SshKeygenFile key("rsa", 2048, "");
  if (!key.Made()) GTEST_SKIP() << "ssh-keygen is not available";
  SSHAuthOptions auth;
  auth.identityFiles = {key.Path()};
  Make("alice", "", auth);
  TrustServerKey();
  ASSERT_EQ(OpenKex(), 0);
  ASSERT_EQ(ReplyKex(), 0);
  server.TakeMessage();  // NEWKEYS
  server.TakeMessage();  // SERVICE_REQUEST
  ASSERT_EQ(Deliver(Concat({server.Packet(Wire().Byte(7).U32(2).Str("server-sig-algs")
                                              .Str("ssh-ed25519,ssh-rsa,rsa-sha2-256")
                                              .Str("publickey-hostbound@openssh.com").Str("0")),
                            server.Packet({6})})),
            0);
  server.TakeMessage();  // "none"
  ASSERT_EQ(Send(Wire().Byte(51).Str("publickey").Byte(0)), 0);
  const Bytes queryBytes = server.TakeMessage();
  WireIn query(queryBytes);
  EXPECT_EQ(query.Byte(), 50);
  for (const char* field : {"alice", "ssh-connection", "publickey"}) EXPECT_EQ(query.Text(), field);
  EXPECT_EQ(query.Byte(), 0);
  EXPECT_EQ(query.Text(), "rsa-sha2-256");  // not SHA-1, not the unlisted rsa-sha2-512
  EXPECT_EQ(KeyBlobType(query.Str()), "ssh-rsa");
}

class MalformedQuestionTest : public HandlerTest, public ::testing::WithParamInterface<Bytes> {};

TEST_P(MalformedQuestionTest, EndsTheConnection) {
  Make("alice", "");
  ASSERT_EQ(ReachAuthentication(), 0);
  server.TakeMessage();  // "none"
  ASSERT_EQ(Send(Wire().Byte(51).Str("keyboard-interactive").Byte(0)), 0);
  server.TakeMessage();  // the keyboard-interactive request
  EXPECT_EQ(Send(GetParam()), kSSHDisconnected);
  EXPECT_EQ(handler->Message(), "Malformed USERAUTH_INFO_REQUEST message");
}

INSTANTIATE_TEST_SUITE_P(
    InfoRequests, MalformedQuestionTest,
    ::testing::Values(Wire().Byte(60).Str("").Str("").Str("").U32(2).Str("One: ").Byte(0).Get(),  // one of two
                      Wire().Byte(60).Str("").Str("").Str("").U32(100000).Get(),  // a count beyond reason
                      Wire().Byte(60).Str("name").Get()));

TEST(PublicKeyAlgorithm, RsaTakesSha2AsTheServerAllows) {
  EXPECT_EQ(SSHPublicKeyAuth::AlgorithmFor("ssh-rsa", ""), "rsa-sha2-512");
  EXPECT_EQ(SSHPublicKeyAuth::AlgorithmFor("ssh-rsa", "ssh-rsa,rsa-sha2-256"), "rsa-sha2-256");
  EXPECT_EQ(SSHPublicKeyAuth::AlgorithmFor("ssh-rsa", "rsa-sha2-256,rsa-sha2-512"), "rsa-sha2-512");
  EXPECT_EQ(SSHPublicKeyAuth::AlgorithmFor("ssh-rsa", "ssh-ed25519,ssh-rsa"), "ssh-rsa");
  EXPECT_EQ(SSHPublicKeyAuth::AlgorithmFor("ecdsa-sha2-nistp384", "ssh-ed25519"), "ecdsa-sha2-nistp384");
}

}  // namespace
}  // namespace quill::test
