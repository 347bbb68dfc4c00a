#include "record/session_recorder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "../../fuzz/fuzz_support.h"
#include "session/core/session_core.h"

namespace quill {
namespace {

using fuzz::NullHost;

class SessionRecorderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/record-test-XXXXXX";
    const int fd = ::mkstemp(name);
    ASSERT_GE(fd, 0);
    ::close(fd);
    path_ = name;
  }
  void TearDown() override { std::remove(path_.c_str()); }

  CastRecording ReadBack() const {
    std::ifstream in(path_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return ReadCast(text.str());
  }

  SessionRecorder::Clock FakeClock() {
    return [this] { return std::chrono::steady_clock::time_point(std::chrono::milliseconds(now_ms_)); };
  }

  std::string path_;
  long now_ms_ = 5000;
};

// The session core hands the recorder each read as the host sent it: Telnet negotiation
// and the Big5 bytes come out as UTF-8 text, one event per read, timed from the start.
TEST_F(SessionRecorderTest, RecordsWhatTheHostShows) {
  NullHost host;
  SessionCore core(host);
  CastHeader header;
  header.title = "站";
  SessionRecorder recorder(path_, header, false, [](const std::string&) { FAIL(); }, FakeClock());
  core.SetReceiveTap(&recorder);
  const std::string first = "\xFF\xFD\x18\x1b[1;33m\xA4";
  const std::string second = "\xA4\xA4\xE5\r\n";
  core.Receive(reinterpret_cast<const uint8_t*>(first.data()), int(first.size()));
  now_ms_ += 1250;
  core.Receive(reinterpret_cast<const uint8_t*>(second.data()), int(second.size()));
  now_ms_ += 250;
  core.Receive(reinterpret_cast<const uint8_t*>("\xFF\xFB\x01"), 3);  // negotiation alone: no event
  recorder.TypedBytes({reinterpret_cast<const uint8_t*>("key"), 3}, TLangType::Big5);  // not asked for
  recorder.Drain();

  const CastRecording r = ReadBack();
  EXPECT_EQ(r.header.title, "站");
  ASSERT_EQ(r.events.size(), 2u);
  EXPECT_EQ(r.events[0].time, 0.0);
  EXPECT_EQ(r.events[0].data, "\x1b[1;33m");
  EXPECT_EQ(r.events[1].time, 1.25);
  EXPECT_EQ(r.events[1].data, "中文\r\n");
}

TEST_F(SessionRecorderTest, RecordsTypedTextWhenAsked) {
  SessionRecorder recorder(path_, {}, true, [](const std::string&) { FAIL(); }, FakeClock());
  now_ms_ += 500;
  recorder.TypedBytes({reinterpret_cast<const uint8_t*>("q\xA4\xA4\r"), 4}, TLangType::Big5);
  recorder.Drain();
  const CastRecording r = ReadBack();
  ASSERT_EQ(r.events.size(), 1u);
  EXPECT_EQ(r.events[0].code, "i");
  EXPECT_EQ(r.events[0].time, 0.5);
  EXPECT_EQ(r.events[0].data, "q中\r");
}

// Without a Drain, as a recorder that is killed has none: reads that come in bursts,
// back to back and after pauses long enough for the writer to fall asleep, all reach
// the file within moments of the last one, in order. Small reads are copied, large ones
// kept in their buffer: the buffer given back for the next read is written over at
// once, as a socket read would, and must not be one still queued.
TEST_F(SessionRecorderTest, BurstsReachTheFileWithoutADrain) {
  SessionRecorder recorder(path_, {}, false, [](const std::string&) { FAIL(); });
  ReceiveBuffer buffer = std::make_unique<uint8_t[]>(kReceiveBufferSize);
  std::string expected;
  int reads = 0;
  for (const int pauseUs : {0, 3000, 50, 20000, 0}) {
    ::usleep(useconds_t(pauseUs));
    for (int i = 0; i < 300; ++i, ++reads) {
      const std::string read = std::to_string(reads) + std::string(i % 2 ? 1000 : 9000, 'x') + "\r\n";
      const size_t at = size_t(i % 7);  // after bytes held from a last read
      std::memcpy(buffer.get() + at, read.data(), read.size());
      const std::span<const uint8_t> bytes(buffer.get() + at, read.size());
      buffer = recorder.HostBytes(std::move(buffer), bytes, TLangType::UTF8);
      ASSERT_TRUE(buffer);
      std::memset(buffer.get(), 'z', kReceiveBufferSize);
      expected += read;
    }
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  CastRecording r = ReadBack();
  while (r.events.size() < size_t(reads) && std::chrono::steady_clock::now() < deadline) {
    ::usleep(1000);
    r = ReadBack();
  }
  ASSERT_EQ(r.events.size(), size_t(reads));
  std::string text;
  for (const CastEvent& event : r.events) text += event.data;
  EXPECT_EQ(text, expected);
}

TEST(SessionRecorder, UnwritableFileIsAnError) {
  EXPECT_THROW(SessionRecorder("/nonexistent-dir/x.cast", {}, false, [](const std::string&) {}), RecordFileError);
  EXPECT_THROW(SessionRecorder("/dev/full", {}, false, [](const std::string&) {}), RecordFileError);
}

}  // namespace
}  // namespace quill
