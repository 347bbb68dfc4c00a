// Login flows against the scripted server: the prompts, SubmitLogin and the
// requests that go out.
#include "handler_fixture.h"
#include "handler_probe.h"

namespace quill::test {
namespace {

Bytes PasswordRequest(std::string_view user, std::string_view password) {
  return Wire().Byte(50).Str(user).Str("ssh-connection").Str("password").Byte(0).Str(password);
}

Bytes NoneRequest(std::string_view user) {
  return Wire().Byte(50).Str(user).Str("ssh-connection").Str("none");
}

Bytes AuthFailure(std::string_view methods) { return Wire().Byte(51).Str(methods).Byte(0); }

void Submit(TSSHHandler& handler, std::string_view line) {
  handler.SubmitLogin(reinterpret_cast<const uint8_t*>(line.data()), line.size());
}

TEST_F(HandlerTest, UserAndPasswordGivenGoStraightToThePasswordRequestAndTheShell) {
  Make("alice", "s3cret");
  ASSERT_EQ(ReachAuthentication(), 0);
  EXPECT_EQ(server.TakeMessage(), PasswordRequest("alice", "s3cret"));
  EXPECT_FALSE(TSSHHandlerProbe::HoldsPassword(*handler));

  ASSERT_EQ(Send({52}), 0);
  EXPECT_EQ(server.TakeMessage(),
            Wire().Byte(90).Str("session").U32(0).U32(1048576).U32(16384).Get());
  ASSERT_EQ(Send(Wire().Byte(91).U32(0).U32(5).U32(2097152).U32(32768)), 0);
  EXPECT_EQ(server.TakeMessage(), Wire()
                                      .Byte(98)
                                      .U32(5)
                                      .Str("pty-req")
                                      .Byte(0)
                                      .Str("vt100")
                                      .U32(80)
                                      .U32(24)
                                      .U32(0)
                                      .U32(0)
                                      .Str("")
                                      .Get());
  EXPECT_EQ(server.TakeMessage(), Wire().Byte(98).U32(5).Str("shell").Byte(0).Get());

  EXPECT_EQ(Send(Wire().Byte(94).U32(0).Str("hello")), 5);
  EXPECT_EQ(OutputText(), "hello");
  handler->SendChannelData(reinterpret_cast<const uint8_t*>("ls\r"), 3);
  EXPECT_EQ(server.TakeMessage(), Wire().Byte(94).U32(5).Str("ls\r").Get());
}

TEST_F(HandlerTest, WrongPasswordBringsThePromptBackAndTheNextEntryIsSentAsPassword) {
  Make("alice", "wrong");
  ASSERT_EQ(ReachAuthentication(), 0);
  EXPECT_EQ(server.TakeMessage(), PasswordRequest("alice", "wrong"));

  EXPECT_EQ(Send(AuthFailure("publickey,password")), kSSHLoginPrompt);
  EXPECT_EQ(handler->Message(), "password:\r\n");
  EXPECT_EQ(handler->PromptLines(), 1);
  EXPECT_TRUE(server.received.empty());  // the old password is not tried again

  Submit(*handler, "pa\bss\r\n");  // a Backspace is sent as typed
  EXPECT_EQ(server.TakeMessage(), PasswordRequest("alice", "pa\bss"));
  EXPECT_FALSE(TSSHHandlerProbe::HoldsPassword(*handler));
  EXPECT_EQ(Send(AuthFailure("password")), kSSHLoginPrompt);
  Submit(*handler, "right\r\n");
  EXPECT_EQ(server.TakeMessage(), PasswordRequest("alice", "right"));
}

TEST_F(HandlerTest, UserWithoutPasswordAsksWithMethodNoneThenPromptsForThePassword) {
  Make("alice", "");
  ASSERT_EQ(ReachAuthentication(), 0);
  EXPECT_EQ(server.TakeMessage(), NoneRequest("alice"));
  EXPECT_EQ(Send(AuthFailure("password")), kSSHLoginPrompt);
  EXPECT_EQ(handler->Message(), "password:\r\n");
  Submit(*handler, "s3cret\r\n");
  EXPECT_EQ(server.TakeMessage(), PasswordRequest("alice", "s3cret"));
}

TEST_F(HandlerTest, NothingGivenPromptsForUserNameThenPassword) {
  Make("", "");
  EXPECT_EQ(ReachAuthentication(), kSSHLoginPrompt);
  EXPECT_EQ(handler->Message(), "username:\r\n");
  EXPECT_EQ(handler->PromptLines(), 1);
  EXPECT_TRUE(server.received.empty());

  Submit(*handler, "bob\r\n");
  EXPECT_EQ(server.TakeMessage(), NoneRequest("bob"));
  EXPECT_EQ(Send(AuthFailure("publickey,password")), kSSHLoginPrompt);
  EXPECT_EQ(handler->Message(), "password:\r\n");
  Submit(*handler, "pw\r\n");
  EXPECT_EQ(server.TakeMessage(), PasswordRequest("bob", "pw"));
}

TEST_F(HandlerTest, ServerAcceptingNoneOpensTheChannelWithoutPassword) {
  Make("guest", "");
  ASSERT_EQ(ReachAuthentication(), 0);
  EXPECT_EQ(server.TakeMessage(), NoneRequest("guest"));
  EXPECT_EQ(Send({52}), 0);
  EXPECT_EQ(server.TakeMessage()[0], 90);
}

TEST_F(HandlerTest, NoPasswordMethodEndsWithUnsupportedAndSaysWhatTheServerOffers) {
  Make("alice", "");
  ASSERT_EQ(ReachAuthentication(), 0);
  server.TakeMessage();
  EXPECT_EQ(Send(AuthFailure("publickey,\x1b]2;x\x07\x7f")), kSSHUnsupported);
  EXPECT_EQ(handler->Message(), "no supported authentication method; server offers: publickey,\\x1b]2;x\\x07\\x7f");
}

TEST_F(HandlerTest, MethodWhoseNameOnlyContainsPasswordIsNotPassword) {
  Make("alice", "");
  ASSERT_EQ(ReachAuthentication(), 0);
  server.TakeMessage();
  EXPECT_EQ(Send(AuthFailure("password-ish,publickey")), kSSHUnsupported);
}

TEST_F(HandlerTest, SubmitLoginWithoutAPromptSendsNothing) {
  Make("alice", "s3cret");
  ASSERT_EQ(ReachAuthentication(), 0);
  server.TakeMessage();
  Submit(*handler, "stray\r\n");
  EXPECT_TRUE(server.received.empty());
}

TEST_F(HandlerTest, AnsweredPromptIsNotShownAgainWhenTheChannelCloses) {
  Make("alice", "");
  ASSERT_EQ(ReachAuthentication(), 0);
  server.TakeMessage();
  ASSERT_EQ(Send(AuthFailure("password")), kSSHLoginPrompt);
  Submit(*handler, "s3cret\r\n");
  server.TakeMessage();
  ASSERT_EQ(Send({52}), 0);
  server.TakeMessage();
  ASSERT_EQ(Send(Wire().Byte(91).U32(0).U32(3).U32(65536).U32(32768)), 0);
  EXPECT_EQ(Send(Wire().Byte(97).U32(0)), kSSHDisconnected);
  EXPECT_EQ(handler->Message(), "");
}

}  // namespace
}  // namespace quill::test
