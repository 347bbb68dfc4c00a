// Every cipher and MAC through the packet layer: one layer seals, another
// opens; packets split at every byte, any changed bit refused, and the MAC
// or tag bound to the sequence number. (Agreement with other implementations
// is the interop tests' part.)
#include <algorithm>
#include <gtest/gtest.h>

#include "fake_server.h"
#include "ssh/packet_layer.h"

namespace quill::test {
namespace {

struct Suite {
  const char* cipher;
  const char* mac;
};

SSHTransformKeys KeysFor(const Suite& suite, uint8_t seed) {
  SSHTransformKeys keys;
  keys.cipher = suite.cipher;
  keys.mac = suite.mac;
  auto fill = [seed](size_t size, uint8_t step) {
    SecretBytes bytes(size);
    for (size_t i = 0; i < size; ++i) bytes.data()[i] = static_cast<uint8_t>(seed + i * step);
    return bytes;
  };
  keys.iv = fill(CipherIvSize(suite.cipher), 3);
  keys.key = fill(CipherKeySize(suite.cipher), 7);
  keys.macKey = fill(MacKeySize(suite.mac), 13);
  return keys;
}

class TransformTest : public ::testing::TestWithParam<Suite> {
 protected:
  TransformTest()
      : sender([this](const uint8_t* bytes, size_t count) { wire.insert(wire.end(), bytes, bytes + count); }),
        receiver(nullptr) {
    auto sending = MakePacketTransform(KeysFor(GetParam(), 0x21), true);
    auto receiving = MakePacketTransform(KeysFor(GetParam(), 0x21), false);
    EXPECT_TRUE(sending && receiving);
    sender.InstallSending(std::move(sending), false);
    receiver.InstallReceiving(std::move(receiving), false);
  }

  // Sends a CHANNEL_DATA of size bytes; returns its packet.
  Bytes SendData(size_t size) {
    wire.clear();
    sender.Outgoing().StartMessage(94);
    sender.Outgoing().PutUInt32(0);
    sender.Outgoing().PutString(std::string(size, static_cast<char>('a' + size % 26)));
    const size_t sent = sender.SendPacket();
    EXPECT_EQ(sent, wire.size());
    return wire;
  }

  std::unique_ptr<TSSHPacketLayer> FreshReceiver() {
    auto layer = std::make_unique<TSSHPacketLayer>(nullptr);
    layer->InstallReceiving(MakePacketTransform(KeysFor(GetParam(), 0x21), false), false);
    return layer;
  }

  Bytes Received() {
    // Sized up front: g++ 12 -O3 misreads an insert after a one-element brace init.
    const auto& data = receiver.Incoming().Data();
    Bytes payload(1 + data.size());
    payload[0] = receiver.Incoming().MessageType();
    std::copy(data.begin(), data.end(), payload.begin() + 1);
    return payload;
  }

  TSSHPacketLayer sender, receiver;
  Bytes wire;
};

TEST_P(TransformTest, PacketsOfEverySizeRoundTripAndNoByteIsClear) {
  for (size_t size : {0, 1, 7, 8, 15, 16, 17, 100, 1000, 32768, 131029}) {
    const Bytes packet = SendData(size);
    const std::string text(size, static_cast<char>('a' + size % 26));
    if (size >= 16) {
      EXPECT_EQ(std::search(packet.begin(), packet.end(), text.begin(), text.begin() + 16), packet.end())
          << "plaintext on the wire, size " << size;
    }
    ASSERT_EQ(receiver.UnpackPacket(packet.data(), packet.size()), static_cast<int64_t>(packet.size())) << size;
    EXPECT_EQ(Received(), Wire().Byte(94).U32(0).Str(text).Get()) << size;
  }
  EXPECT_EQ(sender.OutSeq(), receiver.InSeq());
}

TEST_P(TransformTest, PacketSplitAtEveryByteIsHeldThenTaken) {
  const Bytes first = SendData(40);
  const Bytes second = SendData(61);
  for (size_t split = 1; split < second.size(); ++split) {
    auto fresh = FreshReceiver();
    ASSERT_GT(fresh->UnpackPacket(first.data(), first.size()), 0);
    ASSERT_EQ(fresh->UnpackPacket(second.data(), split), -static_cast<int64_t>(split)) << split;
    // Offered again with the rest behind it, as the handler does.
    ASSERT_EQ(fresh->UnpackPacket(second.data(), second.size()), static_cast<int64_t>(second.size())) << split;
    ASSERT_EQ(fresh->Incoming().DataLength(), 4u + 4u + 61u) << split;
  }
}

TEST_P(TransformTest, AnyChangedBitOrAnotherSequenceNumberIsRefused) {
  const Bytes first = SendData(50);
  const Bytes second = SendData(50);
  // Past the first 8 bytes: a changed length (with CBC, any change to the
  // block that holds it) frames another packet and fails the framing first.
  for (size_t at = 8; at < first.size(); at += 3) {
    auto fresh = FreshReceiver();
    Bytes packet = first;
    packet[at] ^= 0x04;
    EXPECT_EQ(fresh->UnpackPacket(packet.data(), packet.size()), 0) << "byte " << at;
    EXPECT_EQ(fresh->Error(), "MAC Error When Unpacking") << "byte " << at;
  }
  // The second packet where the first is expected: never taken (a length
  // decoded under the wrong number may also fail the framing or wait for more).
  auto fresh = FreshReceiver();
  EXPECT_LE(fresh->UnpackPacket(second.data(), second.size()), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Suites, TransformTest,
    ::testing::Values(Suite{"chacha20-poly1305@openssh.com", ""}, Suite{"aes128-gcm@openssh.com", ""},
                      Suite{"aes256-gcm@openssh.com", ""}, Suite{"aes128-ctr", "hmac-sha2-256-etm@openssh.com"},
                      Suite{"aes192-ctr", "hmac-sha2-512-etm@openssh.com"}, Suite{"aes256-ctr", "hmac-sha2-256"},
                      Suite{"aes128-ctr", "hmac-sha2-512"}, Suite{"aes256-ctr", "hmac-sha1"},
                      Suite{"3des-cbc", "hmac-sha2-256-etm@openssh.com"}, Suite{"3des-cbc", "hmac-sha1"}),
    [](const auto& info) {
      std::string name = std::string(info.param.cipher) + "_" + info.param.mac;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

TEST(PacketTransform, UnknownNamesAndWrongKeySizesGiveNoTransform) {
  SSHTransformKeys keys = KeysFor({"aes128-ctr", "hmac-sha2-256"}, 1);
  EXPECT_NE(MakePacketTransform(keys, true), nullptr);
  keys.mac = "umac-64@openssh.com";
  EXPECT_EQ(MakePacketTransform(keys, true), nullptr);
  keys = KeysFor({"aes128-gcm@openssh.com", ""}, 1);
  keys.key.Resize(15);
  EXPECT_EQ(MakePacketTransform(keys, true), nullptr);
  keys.cipher = "arcfour";
  EXPECT_EQ(MakePacketTransform(keys, true), nullptr);
}

}  // namespace
}  // namespace quill::test
