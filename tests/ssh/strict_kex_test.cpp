// Strict key exchange (the Terrapin fix) against the scripted server: with the
// server's kex-strict-s name, anything but the exchange's own messages before
// the first NEWKEYS ends the connection, and sequence numbers restart at 0
// after each NEWKEYS; without it, the old rules hold.
#include "handler_fixture.h"

namespace quill::test {
namespace {

constexpr char kStrictKexList[] = "diffie-hellman-group1-sha1,kex-strict-s-v00@openssh.com";

TEST_F(HandlerTest, StrictServerSendingIgnoreDuringTheKeyExchangeIsRefused) {
  server.lists[0] = kStrictKexList;
  Make();
  TrustServerKey();
  ASSERT_EQ(OpenKex(), 0);
  EXPECT_EQ(Send(Wire().Byte(2).Str("padding")), kSSHDisconnected);
  EXPECT_EQ(handler->Message(),
            "Unexpected IGNORE message during the initial key exchange (strict key exchange)");
  EXPECT_EQ(ReplyKex(), kSSHDisconnected);
  EXPECT_TRUE(server.received.empty());  // no NEWKEYS, no authentication
}

TEST_F(HandlerTest, StrictServerMessageBeforeItsKexInitIsRefused) {
  server.lists[0] = kStrictKexList;
  Make();
  EXPECT_EQ(Deliver(Concat({server.IdentificationLine(), server.Packet(Wire().Byte(4).Byte(0).Str("hi").Str("")),
                            server.Packet(server.KexInit())})),
            kSSHDisconnected);
  EXPECT_EQ(handler->Message(), "KEXINIT was not the first message (strict key exchange)");
  EXPECT_TRUE(server.received.empty());
}

TEST_F(HandlerTest, WithoutStrictKexAnIgnoreDuringTheExchangeIsPassedOver) {
  Make();
  TrustServerKey();
  ASSERT_EQ(Deliver(Concat({server.IdentificationLine(), server.Packet(Wire().Byte(2).Str("x")),
                            server.Packet(server.KexInit())})),
            0);
  ASSERT_EQ(Send(Wire().Byte(2).Str("during")), 0);
  EXPECT_EQ(ReplyKex(), 0);
  EXPECT_EQ(server.TakeMessage(), Bytes{21});
  EXPECT_FALSE(handler->KeyExchange().Strict());
}

TEST_F(HandlerTest, StrictKexRestartsSequenceNumbersAtNewKeys) {
  server.lists[0] = kStrictKexList;
  Make();
  ASSERT_EQ(ReachAuthentication(), 0);  // the server's MACs use the restarted numbers
  EXPECT_TRUE(handler->KeyExchange().Strict());
  // KEXINIT, KEXDH_INIT, NEWKEYS, then SERVICE_REQUEST and USERAUTH_REQUEST from 0.
  EXPECT_EQ(server.receivedSequence, (std::vector<uint32_t>{0, 1, 2, 0, 1}));
  EXPECT_EQ(server.TakeMessage(), Wire().Byte(50).Str("alice").Str("ssh-connection").Str("password").Byte(0).Str("s3cret").Get());
  EXPECT_EQ(handler->PacketLayer().OutSeq(), 2u);
  EXPECT_EQ(handler->PacketLayer().InSeq(), 1u);  // SERVICE_ACCEPT
}

}  // namespace
}  // namespace quill::test
