// What the server sends, read by read: the identification exchange, hostile
// or truncated messages, and a whole session arriving one byte per read.
#include "handler_fixture.h"

namespace quill::test {
namespace {

TEST_F(HandlerTest, ClientSpeaksOnlyAfterTheServersIdentification) {
  Make();
  EXPECT_EQ(Deliver(ToBytes("SSH-2.0-Op")), 0);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(Deliver(ToBytes("enSSH_9.2\r\n")), 0);
  EXPECT_EQ(std::string(sent.begin(), sent.end()), "SSH-2.0-QuillmereTelnet\r\n");
}

TEST_F(HandlerTest, LinesBeforeTheIdentificationAreSkippedAndBytesAfterItKept) {
  server.identification = "SSH-2.0-Banner_Server";
  Make();
  TrustServerKey();
  const Bytes read = Concat({ToBytes("Welcome to the BBS\r\nversion 1 of SSH-1 is not spoken\n"),
                             server.IdentificationLine(), server.Packet(server.KexInit())});
  EXPECT_EQ(Deliver(read), 0);
  ASSERT_EQ(server.received.size(), 2u);  // the KEXINIT in the same read was answered
  EXPECT_EQ(ReplyKex(), 0);  // and V_S was the identification line, not a banner line
  EXPECT_EQ(handler->KeyExchange().ExchangeHash(), server.exchangeHash);
}

// The line is the server's: its controls reach the user only as visible escapes.
TEST_F(HandlerTest, ProtocolOneServersAreRefused) {
  const struct {
    const char* line;
    const char* shown;
  } cases[] = {
      {"SSH-1.99-OpenSSH_3.9", "SSH-1.99-OpenSSH_3.9"},
      {"SSH-1.5-Cisco-1.25", "SSH-1.5-Cisco-1.25"},
      {"SSH-1.5-\x1b]0;pwned\x07\x1b[2J", "SSH-1.5-\\x1b]0;pwned\\x07\\x1b[2J"},
      {"SSH-1.5-\xc2\x9b" "2J\xe2\x80\xae", "SSH-1.5-\\x9b" "2J\\u202e"},
  };
  for (const auto& c : cases) {
    Make();
    EXPECT_EQ(Deliver(ToBytes(std::string(c.line) + "\r\n")), kSSHUnsupported) << c.shown;
    EXPECT_EQ(handler->Message(), std::string("unsupported protocol:") + c.shown);
    EXPECT_TRUE(sent.empty());
  }
}

TEST_F(HandlerTest, IdentificationLongerThanItsRoomEndsTheConnection) {
  Make();
  EXPECT_EQ(Deliver(ToBytes("SSH-2.0-" + std::string(3070, 'x'))), kSSHDisconnected);
  EXPECT_EQ(handler->Message(), "Server identification line too long");
  Make();
  EXPECT_EQ(Deliver(ToBytes("SSH-2.0-" + std::string(3070, 'x') + "\r\n")), kSSHDisconnected);
  EXPECT_TRUE(sent.empty());
}

struct MalformedCase {
  const char* name;
  bool inShell;  // sent once the shell is open, else right after the identification
  Bytes payload;
  const char* message;
};

class MalformedTest : public HandlerTest, public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedTest, FieldRunningPastTheMessageEndsTheConnection) {
  Make();
  if (GetParam().inShell) {
    ReachShell();
  } else {
    ASSERT_EQ(Deliver(server.IdentificationLine()), 0);
  }
  EXPECT_EQ(Send(GetParam().payload), kSSHDisconnected);
  EXPECT_EQ(handler->Message(), GetParam().message);
}

Bytes KexInitWith(size_t listCount) {
  Wire wire;
  wire.Byte(20).Raw(Bytes(16, 0));
  for (size_t i = 0; i < listCount; ++i) wire.Str("none");
  return wire;
}

INSTANTIATE_TEST_SUITE_P(
    Messages, MalformedTest,
    ::testing::Values(
        MalformedCase{"kexinit_short", false, KexInitWith(9), "Malformed KEXINIT message"},
        MalformedCase{"kexinit_no_cookie", false, {20, 1, 2}, "Malformed KEXINIT message"},
        MalformedCase{"kexinit_too_long", false,
                      Wire().Byte(20).Raw(Bytes(16, 0)).Str(std::string(3100, 'k')).Get(),
                      "KEXINIT message too long"},
        MalformedCase{"data_without_string", true, Wire().Byte(94).U32(0).Get(), "Malformed CHANNEL_DATA message"},
        MalformedCase{"data_longer_than_packet", true, Wire().Byte(94).U32(0).U32(50).Raw(ToBytes("abc")).Get(),
                      "Malformed CHANNEL_DATA message"},
        MalformedCase{"disconnect_short", true, Wire().Byte(1).U32(2).U32(9).Get(), "Malformed DISCONNECT message"},
        MalformedCase{"global_request_short", true, Wire().Byte(80).Str("x").Get(),
                      "Malformed GLOBAL_REQUEST message"},
        MalformedCase{"channel_request_short", true, Wire().Byte(98).U32(0).Get(),
                      "Malformed CHANNEL_REQUEST message"},
        MalformedCase{"ext_info_short", true, Wire().Byte(7).U32(2).Str("server-sig-algs").Str("ssh-ed25519").Get(),
                      "Malformed EXT_INFO message"},
        MalformedCase{"length_near_4g", true, Wire().Byte(94).U32(0).U32(0xFFFFFFFF).Get(),
                      "Malformed CHANNEL_DATA message"}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) { return std::string(info.param.name); });

class OversizedKexFieldTest : public HandlerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(OversizedKexFieldTest, HostKeyOrSignatureBeyondItsRoomIsRefused) {
  const bool hostKey = GetParam();
  Make();
  ASSERT_EQ(OpenKex(), 0);
  server.TakeMessage();
  server.TakeMessage();
  const Bytes big(3073, 7);
  Bignum f = HexBignum("1234567");
  const Bytes reply =
      Wire().Byte(31).Str(hostKey ? big : server.HostKeyBlob()).Mpint(f.get()).Str(hostKey ? Bytes{1} : big);
  EXPECT_EQ(Send(reply), kSSHDisconnected);
  EXPECT_EQ(handler->Message(), "Malformed KEXDH_REPLY message");
  EXPECT_TRUE(server.received.empty());
}

INSTANTIATE_TEST_SUITE_P(HostKeyThenSignature, OversizedKexFieldTest, ::testing::Bool());

TEST_F(HandlerTest, ChannelOpenConfirmationTooShortIsRefused) {
  Make();
  ASSERT_EQ(ReachAuthentication(), 0);
  server.TakeMessage();
  ASSERT_EQ(Send({52}), 0);
  server.TakeMessage();
  EXPECT_EQ(Send(Wire().Byte(91).U32(0).U32(1)), kSSHDisconnected);
  EXPECT_EQ(handler->Message(), "Malformed CHANNEL_OPEN_CONFIRMATION message");
  EXPECT_TRUE(server.received.empty());  // no pty request into the void
}

// Every packet of a session split at every byte: the whole server side
// delivered one byte per read gives the same session.
TEST_F(HandlerTest, WholeSessionOneBytePerRead) {
  Make("alice", "s3cret");
  TrustServerKey();
  auto trickle = [this](const Bytes& bytes) {
    int32_t last = 0;
    for (uint8_t byte : bytes) {
      const int32_t result = handler->ReceiveData(&byte, 1);
      if (result != 0) last = result;
    }
    return last;
  };
  ASSERT_EQ(trickle(Concat({server.IdentificationLine(), server.Packet(server.KexInit())})), 0);
  server.TakeMessage();
  const Bytes reply = server.KexDHReply(server.TakeMessage());
  ASSERT_EQ(trickle(Concat({server.Packet(reply), server.Packet({21}), server.Packet({6})})), 0);
  EXPECT_EQ(server.TakeMessage(), Bytes{21});
  EXPECT_EQ(server.TakeMessage()[0], 5);
  EXPECT_EQ(server.TakeMessage()[0], 50);
  ASSERT_EQ(trickle(Concat({server.Packet({52}), server.Packet(Wire().Byte(91).U32(0).U32(1).U32(1 << 20).U32(1 << 15))})), 0);
  server.TakeMessage();
  server.TakeMessage();
  server.TakeMessage();
  std::string shown;
  const Bytes data = Concat({server.Packet(Wire().Byte(94).U32(0).Str("abc")), server.Packet(Wire().Byte(94).U32(0).Str("def"))});
  for (uint8_t byte : data) {
    const int32_t result = handler->ReceiveData(&byte, 1);
    ASSERT_GE(result, 0);
    shown.append(handler->Output().begin(), handler->Output().end());
  }
  EXPECT_EQ(shown, "abcdef");
}

}  // namespace
}  // namespace quill::test
