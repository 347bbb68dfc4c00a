// Typed data and the server's side of the channel: held to the window the server
// grants and to its maximum packet, queued in order meanwhile (also during a re-key),
// and dropped only beyond the queue's bound, which the caller is told.
#include <numeric>

#include "handler_fixture.h"

namespace quill::test {
namespace {

constexpr uint32_t kChannel = 7;

// Bytes that differ from their neighbours, so that a lost or reordered chunk shows.
std::string Pattern(size_t size, size_t start = 0) {
  std::string text(size, 0);
  for (size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + (start + i) % 23);
  return text;
}

size_t Type(TSSHHandler& handler, std::string_view text) {
  return handler.SendChannelData(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

Bytes WindowAdjust(uint32_t bytes) { return Wire().Byte(93).U32(0).U32(bytes); }

class ChannelWindowTest : public HandlerTest {
 protected:
  // The data of every CHANNEL_DATA the server has received since the last call, each
  // checked for the channel and the maximum packet.
  std::vector<std::string> TakeChunks(size_t maxPacket) {
    std::vector<std::string> chunks;
    while (!server.received.empty()) {
      const Bytes message = server.TakeMessage();
      WireIn in(message);
      EXPECT_EQ(in.Byte(), 94);
      EXPECT_EQ(in.U32(), kChannel);
      chunks.push_back(in.Text());
      EXPECT_LE(chunks.back().size(), maxPacket);
    }
    return chunks;
  }
  static size_t Total(const std::vector<std::string>& chunks) {
    return std::accumulate(chunks.begin(), chunks.end(), size_t{0},
                           [](size_t sum, const std::string& chunk) { return sum + chunk.size(); });
  }
  static std::string Joined(const std::vector<std::string>& chunks) {
    return std::accumulate(chunks.begin(), chunks.end(), std::string());
  }
};

TEST_F(ChannelWindowTest, DataIsHeldToTheWindowAndTheRestFollowsInOrderOnAdjust) {
  Make();
  ReachShell(kChannel, 400, 1000);
  const std::string paste = Pattern(5000);
  EXPECT_EQ(Type(*handler, paste), 0u);
  EXPECT_EQ(TakeChunks(400), (std::vector<std::string>{paste.substr(0, 400), paste.substr(400, 400),
                                                       paste.substr(800, 200)}));
  EXPECT_EQ(handler->QueuedChannelData(), 4000u);

  // What is typed now waits behind the queue, even with the window open again.
  ASSERT_EQ(Send(WindowAdjust(1500)), 0);
  EXPECT_EQ(Type(*handler, "tail"), 0u);
  std::vector<std::string> chunks = TakeChunks(400);
  EXPECT_EQ(Total(chunks), 1500u);
  EXPECT_EQ(Joined(chunks), paste.substr(1000, 1500));

  ASSERT_EQ(Send(WindowAdjust(1 << 20)), 0);
  EXPECT_EQ(Joined(TakeChunks(400)), paste.substr(2500) + "tail");
  EXPECT_EQ(handler->QueuedChannelData(), 0u);
  EXPECT_EQ(Type(*handler, "now"), 0u);
  EXPECT_EQ(TakeChunks(400), std::vector<std::string>{"now"});
}

TEST_F(ChannelWindowTest, ShutWindowSendsNothingAndAdjustsForOtherChannelsAreIgnored) {
  Make();
  ReachShell(kChannel, 32768, 0);
  EXPECT_EQ(Type(*handler, "typed"), 0u);
  ASSERT_EQ(Send(Wire().Byte(93).U32(5).U32(100)), 0);  // not our channel
  EXPECT_TRUE(server.received.empty());
  ASSERT_EQ(Send(WindowAdjust(3)), 0);
  EXPECT_EQ(TakeChunks(32768), std::vector<std::string>{"typ"});
  ASSERT_EQ(Send(WindowAdjust(2)), 0);
  EXPECT_EQ(TakeChunks(32768), std::vector<std::string>{"ed"});
}

// 2^32 - 1 plus 2 must not wrap round to a window of 1.
TEST_F(ChannelWindowTest, AdjustBeyondTheLargestWindowDoesNotWrap) {
  Make();
  ReachShell(kChannel, 32768, 0);
  ASSERT_EQ(Send(WindowAdjust(UINT32_MAX)), 0);
  ASSERT_EQ(Send(WindowAdjust(2)), 0);
  const std::string text = Pattern(1000);
  EXPECT_EQ(Type(*handler, text), 0u);
  EXPECT_EQ(Joined(TakeChunks(32768)), text);
}

TEST_F(ChannelWindowTest, MalformedAdjustEndsTheConnection) {
  Make();
  ReachShell();
  EXPECT_EQ(Send(Wire().Byte(93).U32(0)), kSSHDisconnected);
  EXPECT_EQ(handler->Message(), "Malformed CHANNEL_WINDOW_ADJUST message");
}

// The queue's bound is the same whatever holds the data back: a shut window or a
// re-key. What does not fit is dropped and counted; what fits goes out whole, in order.
constexpr size_t kBound = TSSHHandler::kMaxQueuedChannelData;

TEST_F(ChannelWindowTest, QueueBehindAShutWindowDropsBeyondItsBoundAndTellsHowMuch) {
  const std::string text = Pattern(1500000);
  Make();
  ReachShell(kChannel, 32768, 1000);
  EXPECT_EQ(Type(*handler, text), text.size() - 1000 - kBound);
  EXPECT_EQ(Type(*handler, "x"), 1u);
  EXPECT_EQ(handler->QueuedChannelData(), kBound);
  ASSERT_EQ(Send(WindowAdjust(UINT32_MAX)), 0);
  EXPECT_EQ(Joined(TakeChunks(32768)), text.substr(0, 1000 + kBound));
}

TEST_F(ChannelWindowTest, QueueDuringAReKeyDropsBeyondItsBoundAndTellsHowMuch) {
  const std::string text = Pattern(1500000);
  Make();
  ReachShell(kChannel, 32768);
  ASSERT_EQ(Send(server.KexInit()), 0);
  EXPECT_EQ(server.TakeMessage()[0], 20);
  const Bytes kexDHInit = server.TakeMessage();
  EXPECT_EQ(Type(*handler, text), text.size() - kBound);
  EXPECT_TRUE(server.received.empty());
  ASSERT_EQ(Deliver(Concat({server.Packet(server.KexDHReply(kexDHInit)), server.Packet({21})})), 0);
  EXPECT_EQ(server.TakeMessage(), Bytes{21});
  EXPECT_EQ(Joined(TakeChunks(32768)), text.substr(0, kBound));
}

}  // namespace
}  // namespace quill::test
