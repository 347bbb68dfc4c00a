// TSSHPayload: exact encodings and bounds-checked reads.
#include <gtest/gtest.h>

#include <vector>

#include "ssh/payload.h"

namespace quill {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes DataOf(const TSSHPayload& payload) { return Bytes(payload.Data().begin(), payload.Data().end()); }

TEST(Payload, WritersEncodeBigEndianFields) {
  struct Case {
    const char* name;
    void (*write)(TSSHPayload&);
    Bytes expected;
  };
  const Case cases[] = {
      {"mpint 0x80 gets a zero byte", [](TSSHPayload& p) { p.PutMpint(Bytes{0x80}); }, {0, 0, 0, 2, 0, 0x80}},
      {"mpint 0x7f", [](TSSHPayload& p) { p.PutMpint(Bytes{0x7F}); }, {0, 0, 0, 1, 0x7F}},
      {"mpint zero is empty", [](TSSHPayload& p) { p.PutMpint({}); }, {0, 0, 0, 0}},
      {"uint32", [](TSSHPayload& p) { p.PutUInt32(0x01020304); }, {1, 2, 3, 4}},
      {"string", [](TSSHPayload& p) { p.PutString("ab"); }, {0, 0, 0, 2, 'a', 'b'}},
      {"empty string", [](TSSHPayload& p) { p.PutString(""); }, {0, 0, 0, 0}},
      {"boolean false", [](TSSHPayload& p) { p.PutBoolean(false); }, {0}},
      {"buffer", [](TSSHPayload& p) { p.PutBuffer(Bytes{9, 8}); }, {0, 0, 0, 2, 9, 8}},
  };
  for (const Case& c : cases) {
    TSSHPayload payload;
    payload.StartMessage(42);
    c.write(payload);
    EXPECT_EQ(DataOf(payload), c.expected) << c.name;
    EXPECT_EQ(payload.MessageType(), 42) << c.name;
  }
}

TEST(Payload, ReadersWalkTheDataAndStopAtItsEnd) {
  TSSHPayload payload;
  ASSERT_TRUE(payload.LoadPacket(Bytes{94, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 3, 'a', 'b', 'c'}));
  EXPECT_EQ(payload.MessageType(), 94);
  EXPECT_EQ(payload.GetUInt32(), 7u);
  EXPECT_TRUE(payload.GetString().empty());
  EXPECT_EQ(payload.ReadPosition(), 8u);  // just after the zero length
  const auto text = payload.GetString();
  EXPECT_EQ(Bytes(text.begin(), text.end()), (Bytes{'a', 'b', 'c'}));
  EXPECT_FALSE(payload.ReadFailed());
  EXPECT_EQ(payload.GetByte(), 0);
  EXPECT_TRUE(payload.ReadFailed());
}

TEST(Payload, FieldRunningPastTheEndFailsWithoutReading) {
  const Bytes cases[] = {
      {1, 0, 0, 0},                // uint32 of 3 bytes
      {1, 0, 0, 0, 5, 'a', 'b'},   // string longer than the rest
      {1, 0xFF, 0xFF, 0xFF, 0xFF},  // length near 2^32
  };
  for (const Bytes& packet : cases) {
    TSSHPayload payload;
    ASSERT_TRUE(payload.LoadPacket(packet));
    if (packet.size() == 4) {
      EXPECT_EQ(payload.GetUInt32(), 0u);
    } else {
      EXPECT_TRUE(payload.GetString().empty());
    }
    EXPECT_TRUE(payload.ReadFailed());
    EXPECT_EQ(payload.GetUInt32(), 0u);  // stays failed
  }
}

TEST(Payload, WritesBeyondTheBufferAreDroppedAndMarked) {
  TSSHPayload payload;
  payload.StartMessage(94);
  payload.PutBuffer(Bytes(TSSHPayload::kCapacity - 4, 1));
  EXPECT_FALSE(payload.Overflowed());
  EXPECT_EQ(payload.DataLength(), TSSHPayload::kCapacity);
  payload.PutByte(1);
  EXPECT_TRUE(payload.Overflowed());
  EXPECT_EQ(payload.DataLength(), TSSHPayload::kCapacity);
  payload.StartMessage(94);
  EXPECT_FALSE(payload.Overflowed());
  EXPECT_FALSE(payload.LoadPacket({}));
  EXPECT_FALSE(payload.LoadPacket(Bytes(TSSHPayload::kCapacity + 2, 0)));
}

TEST(Payload, ReadingSeesBytesWrittenAfterIt) {
  TSSHPayload payload;
  payload.StartMessage(1);
  payload.PutUInt32(5);
  EXPECT_EQ(payload.GetUInt32(), 5u);
  payload.PutString("x");
  const auto text = payload.GetString();
  EXPECT_EQ(Bytes(text.begin(), text.end()), Bytes{'x'});
  EXPECT_FALSE(payload.ReadFailed());
}

}  // namespace
}  // namespace quill
