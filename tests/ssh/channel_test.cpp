// The interactive channel: data both ways, requests that want replies, the
// window, the end of the connection, and a re-key started by the server.
#include "handler_fixture.h"

namespace quill::test {
namespace {

Bytes Data(std::string_view text, uint32_t channel = 0) {
  return Wire().Byte(94).U32(channel).Str(text);
}

void Type(TSSHHandler& handler, std::string_view text) {
  handler.SendChannelData(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

TEST_F(HandlerTest, TwoDataPacketsInOneReadAreHandedOverInOrderWithAZeroByte) {
  Make();
  ReachShell();
  EXPECT_EQ(Deliver(Concat({server.Packet(Data("abc")), server.Packet(Data("de"))})), 5);
  EXPECT_EQ(OutputText(), "abcde");
  EXPECT_EQ(handler->Output().data()[5], 0);
}

TEST_F(HandlerTest, DataFollowedByHalfAPacketGivesTheDataAndCompletesLater) {
  Make();
  ReachShell();
  const Bytes first = server.Packet(Data("hello"));
  const Bytes second = server.Packet(Data("world"));
  const size_t half = second.size() / 2;
  EXPECT_EQ(Deliver(Concat({first, Bytes(second.begin(), second.begin() + half)})), 5);
  EXPECT_EQ(OutputText(), "hello");
  EXPECT_EQ(Deliver(Bytes(second.begin() + half, second.end())), 5);
  EXPECT_EQ(OutputText(), "world");
}

TEST_F(HandlerTest, DisconnectEndsWithTheServersReasonAndDataBeforeItIsKept) {
  Make();
  ReachShell();
  EXPECT_EQ(Deliver(Concat({server.Packet(Data("bye\r\n")),
                            server.Packet(Wire().Byte(1).U32(2).Str("abc\x1b[2J\xe2\x80\xa8").Str("en"))})),
            kSSHDisconnected);
  EXPECT_EQ(handler->Message(), "Disconnected from server for: abc\\x1b[2J\\u2028");
  EXPECT_EQ(OutputText(), "bye\r\n");
  EXPECT_TRUE(server.received.empty());
  // Over: later reads are not taken.
  EXPECT_EQ(Send(Data("late")), kSSHDisconnected);
  EXPECT_EQ(OutputText(), "");
}

TEST_F(HandlerTest, ChannelCloseIsAnsweredWithDisconnectAndDataBeforeItIsKept) {
  Make();
  ReachShell();
  // What OpenSSH sends when the shell ends.
  EXPECT_EQ(Deliver(Concat({server.Packet(Data("logout\r\n")), server.Packet(Wire().Byte(96).U32(0)),
                            server.Packet(Wire().Byte(98).U32(0).Str("exit-status").Byte(0).U32(0)),
                            server.Packet(Wire().Byte(97).U32(0))})),
            kSSHDisconnected);
  EXPECT_EQ(OutputText(), "logout\r\n");
  EXPECT_EQ(server.TakeMessage(), Wire().Byte(1).U32(11).Str("Finished").Str("en").Get());
  EXPECT_TRUE(server.received.empty());
}

TEST_F(HandlerTest, RequestsWantingRepliesAreRefusedOthersIgnored) {
  Make();
  ReachShell(9);
  EXPECT_EQ(Send(Wire().Byte(80).Str("keepalive@openssh.com").Byte(1)), 0);
  EXPECT_EQ(server.TakeMessage(), Bytes{82});
  EXPECT_EQ(Send(Wire().Byte(80).Str("hostkeys-00@openssh.com").Byte(0).Str("blob")), 0);
  EXPECT_EQ(Send(Wire().Byte(98).U32(0).Str("keepalive@openssh.com").Byte(1)), 0);
  EXPECT_EQ(server.TakeMessage(), Wire().Byte(100).U32(9).Get());
  EXPECT_EQ(Send(Wire().Byte(98).U32(0).Str("exit-status").Byte(0).U32(0)), 0);
  for (uint8_t ignored : {2, 4, 53, 93, 95, 96, 99, 100, 77}) {
    EXPECT_EQ(Send(Wire().Byte(ignored).U32(0).Str("x")), 0) << int(ignored);
  }
  EXPECT_TRUE(server.received.empty());
}

TEST_F(HandlerTest, WindowIsReopenedOnceAMegabyteHasArrived) {
  Make();
  ReachShell(4);
  const std::string block(16000, 'x');
  while (delivered < 1048576) {
    handler->CheckWindow();
    ASSERT_TRUE(server.received.empty()) << delivered;
    ASSERT_EQ(Send(Data(block)), 16000);
  }
  handler->CheckWindow();
  // Every byte handed over since the handler was made, the handshake's too.
  EXPECT_EQ(server.TakeMessage(), Wire().Byte(93).U32(4).U32(static_cast<uint32_t>(delivered)).Get());
  handler->CheckWindow();
  EXPECT_TRUE(server.received.empty());
}

TEST_F(HandlerTest, TypedDataIsSplitToTheServersMaximumPacket) {
  Make();
  ReachShell(7, 1000);
  const std::string paste(2500, 'p');
  Type(*handler, paste);
  EXPECT_EQ(server.TakeMessage(), Data(std::string(1000, 'p'), 7));
  EXPECT_EQ(server.TakeMessage(), Data(std::string(1000, 'p'), 7));
  EXPECT_EQ(server.TakeMessage(), Data(std::string(500, 'p'), 7));
}

TEST_F(HandlerTest, NothingIsTypedIntoAChannelNotYetOpen) {
  Make();
  Type(*handler, "\r");
  EXPECT_TRUE(sent.empty());
  ASSERT_EQ(ReachAuthentication(), 0);
  server.TakeMessage();
  Type(*handler, "\r");
  EXPECT_TRUE(server.received.empty());
}

TEST_F(HandlerTest, ChannelDataBeforeTheChannelIsOpenIsNotShown) {
  Make();
  ASSERT_EQ(ReachAuthentication(), 0);
  EXPECT_EQ(Send(Data("injected")), 0);
  EXPECT_EQ(OutputText(), "");
}

class EarlyAuthTest : public HandlerTest, public ::testing::WithParamInterface<uint8_t> {};

// A server (or anyone on the path) must not get the password in the clear.
TEST_P(EarlyAuthTest, AuthenticationMessageBeforeTheKeysEndsTheConnection) {
  Make("alice", "s3cret");
  ASSERT_EQ(Deliver(server.IdentificationLine()), 0);
  EXPECT_EQ(Send(Wire().Byte(GetParam()).Str("password").Byte(0)), kSSHDisconnected);
  EXPECT_TRUE(server.received.empty());
}

INSTANTIATE_TEST_SUITE_P(ServiceAcceptFailureSuccess, EarlyAuthTest, ::testing::Values(6, 51, 52));

TEST_F(HandlerTest, ChannelOpenFailureEndsTheConnectionWithTheServersReason) {
  Make();
  ASSERT_EQ(ReachAuthentication(), 0);
  server.TakeMessage();
  ASSERT_EQ(Send({52}), 0);
  server.TakeMessage();
  EXPECT_EQ(Send(Wire().Byte(92).U32(0).U32(4).Str("no more sessions\xc2\x85\x9b").Str("en")), kSSHDisconnected);
  EXPECT_EQ(handler->Message(), "Channel open failed: no more sessions\\x85\\x9b");
}

TEST_F(HandlerTest, ServerRekeyCompletesWithNewKeysAndTheSameSessionId) {
  Make();
  ReachShell(3);
  const auto firstSessionId = handler->KeyExchange().SessionId();
  const auto firstHash = handler->KeyExchange().ExchangeHash();

  EXPECT_EQ(Deliver(Concat({server.Packet(Data("before")), server.Packet(server.KexInit())})), 6);
  EXPECT_EQ(server.TakeMessage()[0], 20);
  const Bytes kexDHInit = server.TakeMessage();
  EXPECT_EQ(kexDHInit[0], 30);

  // Typing and the window wait while the exchange runs.
  Type(*handler, "typed during re-key");
  for (int i = 0; i < 70; ++i) ASSERT_EQ(Send(Data(std::string(16000, 'r'))), 16000);
  handler->CheckWindow();
  EXPECT_TRUE(server.received.empty());

  const Bytes reply = server.KexDHReply(kexDHInit);
  EXPECT_EQ(Deliver(Concat({server.Packet(reply), server.Packet({21}), server.Packet(Data("after"))})), 5);
  EXPECT_EQ(OutputText(), "after");
  EXPECT_EQ(server.TakeMessage(), Bytes{21});
  EXPECT_EQ(server.TakeMessage(), Data("typed during re-key", 3));  // under the new keys
  EXPECT_TRUE(server.received.empty());  // no second service request

  EXPECT_EQ(handler->KeyExchange().SessionId(), firstSessionId);
  EXPECT_NE(handler->KeyExchange().ExchangeHash(), firstHash);
  EXPECT_EQ(handler->KeyExchange().ExchangeHash(), server.exchangeHash);
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(handler->KeyExchange().DerivedDigest(i), server.digests[i]);
  handler->CheckWindow();
  EXPECT_EQ(server.TakeMessage()[0], 93);
  Type(*handler, "x");
  EXPECT_EQ(server.TakeMessage(), Data("x", 3));
}

TEST_F(HandlerTest, RekeyWithAnotherHostKeyEndsTheConnection) {
  Make();
  ReachShell();
  ASSERT_EQ(Send(server.KexInit()), 0);
  server.TakeMessage();
  const Bytes reply = server.KexDHReply(server.TakeMessage());
  // The same reply with the other key's blob in place of the accepted one:
  // the key itself is refused, whatever the signature.
  WireIn in(reply);
  in.Byte();
  const size_t genuineKeySize = in.Str().size();
  const Bytes rest(reply.begin() + 1 + 4 + genuineKeySize, reply.end());
  const Bytes forged = Concat({Wire().Byte(31).Str(FakeSSHServer(kHostKeyB).HostKeyBlob()).Get(), rest});
  EXPECT_EQ(Send(forged), kSSHHostKeyFailed);
  EXPECT_TRUE(server.received.empty());
}

TEST_F(HandlerTest, KexInitDuringAnExchangeEndsTheConnection) {
  Make();
  ASSERT_EQ(OpenKex(), 0);
  EXPECT_EQ(Send(server.KexInit()), kSSHDisconnected);
  EXPECT_EQ(handler->Message(), "Unexpected KEXINIT message");
}

}  // namespace
}  // namespace quill::test
