// TSSHPacketLayer: padding, sequence numbers, framing errors, MACs and
// packets split at every byte, checked against OpenSSL's framing.
#include <gtest/gtest.h>

#include "fake_server.h"
#include "ssh/packet_layer.h"

namespace quill::test {
namespace {

// Fixed keys of both directions.
DirectionKeys TestKeys(uint8_t seed) {
  DirectionKeys keys;
  for (int i = 0; i < 8; ++i) keys.iv.push_back(static_cast<uint8_t>(seed + i));
  for (int i = 0; i < 24; ++i) keys.cipherKey.push_back(static_cast<uint8_t>(seed * 3 + i * 7));
  for (int i = 0; i < 20; ++i) keys.macKey.push_back(static_cast<uint8_t>(seed ^ (i * 13)));
  return keys;
}

SSHDirectionKeys ClientKeys(const DirectionKeys& keys) {
  SSHDirectionKeys out;
  std::copy(keys.iv.begin(), keys.iv.end(), out.iv.begin());
  std::copy(keys.cipherKey.begin(), keys.cipherKey.end(), out.cipherKey.begin());
  std::copy(keys.macKey.begin(), keys.macKey.end(), out.macKey.begin());
  return out;
}

// The received payload, message number first.
Bytes PayloadOf(TSSHPacketLayer& layer) {
  const std::span<const uint8_t> data = layer.Incoming().Data();
  Bytes payload(data.size() + 1);
  payload[0] = layer.Incoming().MessageType();
  std::copy(data.begin(), data.end(), payload.begin() + 1);
  return payload;
}

class PacketLayerTest : public ::testing::Test {
 protected:
  PacketLayerTest()
      : layer([this](const uint8_t* bytes, size_t count) { sent.emplace_back(bytes, bytes + count); }) {}

  // Both sides under fixed keys: the layer sends with A and receives with B.
  void Encrypt() {
    layer.InstallKeys(ClientKeys(TestKeys(0x11)), ClientKeys(TestKeys(0x55)));
    fromClient.Install(TestKeys(0x11), false);
    toClient.Install(TestKeys(0x55), true);
  }

  int64_t Unpack(const Bytes& bytes) { return layer.UnpackPacket(bytes.data(), bytes.size()); }

  TSSHPacketLayer layer;
  std::vector<Bytes> sent;
  PacketCodec toClient, fromClient;
};

TEST_F(PacketLayerTest, PaddingMakesWholeBlocksWithFourToElevenBytes) {
  struct Case {
    size_t dataLength;
    uint32_t packetLength;
    uint8_t padding;
  };
  // NEWKEYS (no data) and SERVICE_REQUEST "ssh-userauth" (16 bytes) first.
  const Case cases[] = {{0, 12, 10}, {16, 28, 10}, {1, 12, 9}, {2, 12, 8}, {3, 12, 7},
                        {5, 12, 5},  {6, 12, 4},   {7, 20, 11}, {8, 20, 10}, {131038, 131044, 4}};
  for (const Case& c : cases) {
    for (bool encrypted : {false, true}) {
      sent.clear();
      TSSHPacketLayer one([this](const uint8_t* bytes, size_t count) { sent.emplace_back(bytes, bytes + count); });
      if (encrypted) one.InstallKeys(ClientKeys(TestKeys(1)), ClientKeys(TestKeys(2)));
      one.Outgoing().StartMessage(21);
      for (size_t i = 0; i < c.dataLength; ++i) one.Outgoing().PutByte(static_cast<uint8_t>(i));
      const size_t expectedSize = c.packetLength + 4 + (encrypted ? 20 : 0);
      EXPECT_EQ(one.SendPacket(), expectedSize) << c.dataLength;
      ASSERT_EQ(sent.size(), 1u);
      ASSERT_EQ(sent[0].size(), expectedSize);
      if (!encrypted) {
        WireIn in(sent[0]);
        EXPECT_EQ(in.U32(), c.packetLength) << c.dataLength;
        EXPECT_EQ(in.Byte(), c.padding) << c.dataLength;
        EXPECT_TRUE(std::all_of(sent[0].end() - c.padding, sent[0].end(), [](uint8_t b) { return b == 0; }));
      }
    }
  }
}

TEST_F(PacketLayerTest, TooMuchDataIsNotSent) {
  layer.Outgoing().StartMessage(94);
  for (size_t i = 0; i < 131039; ++i) layer.Outgoing().PutByte(0);
  EXPECT_EQ(layer.SendPacket(), 0u);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(layer.OutSeq(), 0u);
}

TEST_F(PacketLayerTest, EncryptedPacketsOpenWithOpenSSLAndCarryRunningSequenceNumbers) {
  layer.Outgoing().StartMessage(2);
  layer.SendPacket();  // sequence 0, plain
  Encrypt();
  fromClient.sequence = 1;
  for (int i = 0; i < 3; ++i) {
    layer.Outgoing().StartMessage(94);
    layer.Outgoing().PutString(std::string(static_cast<size_t>(i * 37), 'q'));
    layer.SendPacket();
    EXPECT_EQ(fromClient.Open(sent.back()), Wire().Byte(94).Str(std::string(static_cast<size_t>(i * 37), 'q')).Get());
  }
  EXPECT_EQ(layer.OutSeq(), 4u);
}

struct FramingCase {
  const char* name;
  bool encrypted;
  uint32_t packetLength;
  uint8_t padding;
  size_t bodySize;
  int64_t expected;  // > 0 consumed, 0 error, < 0 held
  const char* error;
};

class FramingTest : public PacketLayerTest, public ::testing::WithParamInterface<FramingCase> {};

TEST_P(FramingTest, LengthAndPaddingChecks) {
  const FramingCase& c = GetParam();
  if (c.encrypted) Encrypt();
  Bytes body(c.bodySize, 0x61);
  const Bytes packet = (c.encrypted ? toClient : fromClient).FrameRaw(c.packetLength, c.padding, body);
  EXPECT_EQ(Unpack(packet), c.expected);
  if (c.expected == 0) {
    EXPECT_EQ(layer.Error(), c.error);
  }
  EXPECT_EQ(layer.InSeq(), c.expected > 0 ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FramingTest,
    ::testing::Values(
        FramingCase{"largest_encrypted", true, 131068, 4, 131067, 131072 + 20, ""},
        FramingCase{"too_large_encrypted", true, 131076, 4, 11, 0, "Packet Length too large131076 When Unpacking"},
        FramingCase{"not_whole_blocks_first", true, 131073, 4, 11, 0, "Block Size Error When Unpacking"},
        FramingCase{"length_13_encrypted", true, 13, 4, 11, 0, "Block Size Error When Unpacking"},
        FramingCase{"no_payload_encrypted", true, 12, 11, 11, 0, "Padding Length Error When Unpacking"},
        FramingCase{"largest_plain", false, 131068, 4, 131067, 131072, ""},
        FramingCase{"too_large_plain", false, 131076, 4, 11, 0, "Packet Length too large131076 When Unpacking"},
        FramingCase{"length_13_plain", false, 13, 4, 12, 0, "Block Size Error When Unpacking"},
        FramingCase{"no_payload_plain", false, 12, 11, 11, 0, "Padding Length Error When Unpacking"},
        FramingCase{"padding_over_length", false, 12, 200, 11, 0, "Padding Length Error When Unpacking"},
        FramingCase{"incomplete_plain", false, 28, 4, 11, -16, ""},
        FramingCase{"incomplete_encrypted", true, 60, 4, 27, -52, ""}),
    [](const ::testing::TestParamInfo<FramingCase>& info) { return std::string(info.param.name); });

TEST_F(PacketLayerTest, SevenBytesAreHeldWhole) {
  const Bytes packet = fromClient.Frame(Wire().Byte(94).Str("x"));
  EXPECT_EQ(Unpack(Bytes(packet.begin(), packet.begin() + 7)), -7);
  EXPECT_EQ(Unpack(packet), static_cast<int64_t>(packet.size()));
}

// One fresh client layer and server codec under the fixed keys.
struct Pair {
  explicit Pair(bool encrypted) : client([](const uint8_t*, size_t) {}) {
    if (!encrypted) return;
    client.InstallKeys(ClientKeys(TestKeys(0x11)), ClientKeys(TestKeys(0x55)));
    server.Install(TestKeys(0x55), true);
  }
  int64_t Unpack(const Bytes& bytes, size_t count) { return client.UnpackPacket(bytes.data(), count); }
  TSSHPacketLayer client;
  PacketCodec server;
};

TEST_F(PacketLayerTest, MacMismatchIsRefused) {
  const Bytes payload = Wire().Byte(94).U32(0).Str("data");
  // One bit changed in the packet; one in the MAC; the right MAC for another
  // sequence number.
  for (int variant = 0; variant < 3; ++variant) {
    Pair pair(true);
    if (variant == 2) pair.server.sequence = 5;
    Bytes packet = pair.server.Frame(payload);
    if (variant == 0) packet[12] ^= 0x01;
    if (variant == 1) packet.back() ^= 0x80;
    EXPECT_EQ(pair.Unpack(packet, packet.size()), 0) << variant;
    EXPECT_EQ(pair.client.Error(), "MAC Error When Unpacking") << variant;
  }
}

TEST_F(PacketLayerTest, PacketSplitAtEveryByteGivesTheSamePayload) {
  const Bytes payload = Wire().Byte(94).U32(0).Str(std::string(45, 'z'));
  const size_t size = Pair(true).server.Frame(payload).size();
  for (bool encrypted : {false, true}) {
    // The very first packet under the keys, and one after it.
    for (bool first : {true, false}) {
      for (size_t split = 1; split < size - (encrypted ? 0 : 20); ++split) {
        Pair pair(encrypted);
        if (!first) {
          const Bytes earlier = pair.server.Frame(payload);
          ASSERT_GT(pair.Unpack(earlier, earlier.size()), 0);
        }
        const Bytes packet = pair.server.Frame(payload);
        ASSERT_EQ(pair.Unpack(packet, split), -static_cast<int64_t>(split)) << split;
        ASSERT_EQ(pair.Unpack(packet, packet.size()), static_cast<int64_t>(packet.size())) << split;
        ASSERT_EQ(PayloadOf(pair.client), payload) << encrypted << " " << first << " " << split;
      }
    }
  }
}

TEST_F(PacketLayerTest, WholePacketsAreTakenOneAfterAnother) {
  Encrypt();
  Bytes stream;
  for (const char* text : {"one", "two", "three"}) {
    const Bytes packet = toClient.Frame(Wire().Byte(94).U32(0).Str(text));
    stream.insert(stream.end(), packet.begin(), packet.end());
  }
  const Bytes last = toClient.Frame(Wire().Byte(94).U32(0).Str("four"));
  stream.insert(stream.end(), last.begin(), last.begin() + 10);
  size_t position = 0;
  for (const char* text : {"one", "two", "three"}) {
    const int64_t consumed = layer.UnpackPacket(stream.data() + position, stream.size() - position);
    ASSERT_GT(consumed, 0);
    position += static_cast<size_t>(consumed);
    EXPECT_EQ(PayloadOf(layer), Wire().Byte(94).U32(0).Str(text).Get());
  }
  EXPECT_EQ(layer.UnpackPacket(stream.data() + position, stream.size() - position), -10);
  EXPECT_EQ(layer.InSeq(), 3u);
}

}  // namespace
}  // namespace quill::test
