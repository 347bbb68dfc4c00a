// The read loop: bytes held between reads, damage flushed once per read, failures.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "../../../fuzz/fuzz_support.h"
#include "fake_host.h"
#include "log_file.h"

namespace quill::testing {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes ToBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Everything a later read could depend on.
struct Snapshot {
  std::vector<ScreenCell> cells;
  int col, row;
  CellAttribute pen;
  int top, bottom;
  Bytes sent;
  bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const CoreFixture& f) {
  const Terminal& t = f.core->Term();
  Snapshot s{{}, t.FCursorCol, t.FCursorRow, t.FPen, t.FTopMargin, t.FBottomMargin, f.host.sent};
  for (int row = 0; row < t.FRows; ++row)
    for (int col = 0; col < Terminal::LineCells; ++col) s.cells.push_back(f.ScreenAt(row, col));
  return s;
}

Snapshot ReplayInChunks(TLangType lang, const Bytes& stream, std::initializer_list<size_t> cuts,
                        ReceiveTap* tap = nullptr) {
  CoreFixture f;
  f.core->SetReceiveTap(tap);
  f.core->Term().LangType = lang;
  f.core->SetTermType("ansi");
  size_t from = 0;
  for (size_t cut : cuts) {
    f.core->Receive(stream.data() + from, int(cut - from));
    from = cut;
  }
  f.core->Receive(stream.data() + from, int(stream.size() - from));
  return Take(f);
}

struct StreamCase {
  const char* name;
  TLangType lang;
  std::string_view bytes;
};

// Every split point, and one byte per read: the screen and the replies equal those of
// a single read, also when a tap keeps the buffers of some reads (the bytes held for
// the next read move to another buffer), and the tap sees every byte once.
TEST(ReadLoop, ChunkingNeverChangesTheResult) {
  // Parameters up to the last byte that still fits, and beyond it.
  const std::string longSequences = "\x1b[" + std::string(253, '1') + "mX\x1b[" + std::string(300, '2') + "AB";
  const StreamCase cases[] = {
      {"long sequences", TLangType::Big5, longSequences},
      {"UTF-8", TLangType::UTF8,
       "\xff\xfd\x18\x1b[1;33m中文\xe3\x80\x8a字\x1b[m\r\nab\xf0\x9f\x98\x80" "c\xff\xfa\x18\x01\xff\xf0"
       "\x1b[2;5H\xe4\xb8\xad\tx\x1b[?25l\n\xc3\xa9"},
      {"Big5", TLangType::Big5,
       "\xff\xfd\x18\x1b[1;33m\xa4\xa4\xa4\xe5\x1b[m\r\nab\xa4\x1b[1m\xa4" "c\xff\xfa\x18\x01\xff\xf0"
       "\x1b[2;5H\xa6\x72\tx\x1b[?25l\n\xff\xff\xa4"},
      // Beyond the last column a character is dropped whole, however the read cuts it:
      // its remaining bytes never run as an escape or a Telnet command.
      // Parameter runs are scanned eight bytes at a time: runs that end on every byte of
      // a word, by bytes next to the digits' range, by digits with the high bit set.
      {"parameters in words of eight", TLangType::UTF8,
       "\x1b[1;2;3;4;5;6;7;8;9;30;41mA\x1b[12345678 Hb\x1b[1;31;4\xb1mC\x1b[1;2;3;4:5mD\x1b[12;3456<7mE"
       "\x1b[?1234567=8;2hF\x1b[0;1;2;3;42;32mG\x1b[1;37;44/mH\x1b[2;3>mI\x1b[5;1@J\x1b[42;32m\x1b[42;32m"
       "\x1b[42;32mK"},
      // Colours of up to eight parameter bytes are read as one word: every length, empty
      // parameters, a parameter byte that is no digit, the marking repeat, and the last
      // sequence ending the read.
      {"short colour sequences", TLangType::UTF8,
       "\x1b[mA\x1b[5mB\x1b[1;31;42mC\x1b[1;31;421mD\x1b[0;1;4;5;7mE\x1b[1;33;47 mF\x1b[;mG\x1b[1;;5mH"
       "\x1b[40;30m\x1b[40;30m\x1b[40;30mI\x1b[7;1;4;5;37;41mJ\x1b[1;33;47m"},
      {"UTF-8 beyond the last column", TLangType::UTF8, "hello\x1b[648C\xf0\x1b[2J"},
      // Ideographs and ASCII are written in loops of their own: up to the margin, with and
      // without wrapping, between ill-formed sequences of the same lead bytes, and DEL.
      {"ideographs at the margin", TLangType::UTF8,
       "\x1b[1;77H\xe4\xb8\xad\xe4\xb8\x80\xe9\xbf\xbf" "ab\x7f\x1b[?7l\x1b[2;78H\xe4\xb8\xad\xe4\xb8" "A\xe9\xbf"
       "\xe5\x80\x80\xe4\xb8\xadxyz\x1b[?7h\x1b[3;80H\xe6\x96\x87"},
      {"UTF-8 beyond the last column before IAC", TLangType::UTF8,
       "\x1b[648C\xf0[\xff\xfa\x18\x01\xf0"},
  };
  for (const StreamCase& c : cases) {
    const Bytes stream = ToBytes(c.bytes);
    const Snapshot whole = ReplayInChunks(c.lang, stream, {});
    for (size_t split = 1; split < stream.size(); ++split) {
      SCOPED_TRACE(std::string(c.name) + " split at " + std::to_string(split));
      EXPECT_EQ(ReplayInChunks(c.lang, stream, {split}), whole);
      fuzz::KeepingTap tap;
      EXPECT_EQ(ReplayInChunks(c.lang, stream, {split}, &tap), whole);
      EXPECT_EQ(tap.seen, stream);
    }
    // The read loop takes runs of text and escape parameters in one step; feeding
    // ProcessIncoming one byte or character at a time must give the same screen.
    CoreFixture stepwise;
    stepwise.core->Term().LangType = c.lang;
    stepwise.core->SetTermType("ansi");
    for (size_t pos = 0; pos < stream.size();) {
      const int r = stepwise.core->ProcessIncoming(stream.data() + pos, int(stream.size() - pos));
      ASSERT_NE(r, 0) << c.name << " at " << pos;
      if (r < 0) break;  // an incomplete character at the end, held by the read loop
      pos += size_t(r);
    }
    EXPECT_EQ(Take(stepwise), whole) << c.name << " through ProcessIncoming";

    CoreFixture bytewise;
    bytewise.core->Term().LangType = c.lang;
    bytewise.core->SetTermType("ansi");
    fuzz::KeepingTap tap;
    bytewise.core->SetReceiveTap(&tap);
    for (uint8_t b : stream) bytewise.core->Receive(&b, 1);
    EXPECT_EQ(Take(bytewise), whole) << c.name << " one byte per read";
    EXPECT_EQ(tap.seen, stream) << c.name << " one byte per read";
  }
}

TEST(ReadLoop, IncompleteUtf8CharacterIsHeldForTheNextRead) {
  CoreFixture f;
  f.core->Term().LangType = TLangType::UTF8;
  f.Receive("A\xe4\xb8");
  EXPECT_EQ(f.core->CarryCount(), 2);
  EXPECT_EQ(f.core->Term().FCursorCol, 1);
  f.Receive("\xad");
  EXPECT_EQ(f.core->CarryCount(), 0);
  EXPECT_EQ(f.ScreenAt(0, 1).ch.kind, ckWideLeft);
  EXPECT_EQ(f.ScreenAt(0, 1).ch.code, u'中');
  EXPECT_EQ(f.ScreenAt(0, 2).ch.kind, ckWideRight);
  EXPECT_EQ(f.core->Term().FCursorCol, 3);
}

TEST(ReadLoop, ProcessIncomingConsumesOneByteOrOneCharacter) {
  CoreFixture f;
  f.core->Term().LangType = TLangType::UTF8;
  const Bytes han = ToBytes("\xe4\xb8\xad");
  EXPECT_EQ(f.core->ProcessIncoming(han.data(), 3), 3);
  EXPECT_EQ(f.core->ProcessIncoming(han.data(), 2), -1);
  const Bytes controls = ToBytes("\r\x1b[\xff");
  for (size_t i = 0; i < controls.size(); ++i) EXPECT_EQ(f.core->ProcessIncoming(controls.data() + i, 1), 1);
}

TEST(ReadLoop, DamageIsFlushedOncePerRead) {
  CoreFixture f;
  f.Receive("AB\r\nCD");
  ASSERT_EQ(f.host.repaints.size(), 1u);
  EXPECT_EQ(f.host.repaints[0].rows, 0b11u);
  EXPECT_TRUE(f.host.repaints[0].caretMoved);

  f.Receive("\x1b[?25l");
  ASSERT_EQ(f.host.repaints.size(), 2u);
  EXPECT_TRUE(f.host.repaints[1].caretHiddenChanged);
  EXPECT_TRUE(f.core->Term().CursorHidden());

  // A read that changes nothing visible asks for no repaint.
  f.Receive(ToBytes("\xff\xf1"));
  EXPECT_EQ(f.host.repaints.size(), 2u);
}

// A host whose send fails, as a conversion or a broken connection may.
class FailingSendHost final : public SessionHost {
 public:
  void SendBytes(const uint8_t*, int) override { throw std::runtime_error("send failed"); }
  void Beep(BeepKind) override {}
  void LocalEchoChanged(bool) override {}
  void Repaint(const ScreenDamage&) override {}
  void ReceiveFailed(std::u16string_view message) override { failures.emplace_back(message); }
  void LogFailed(std::string_view) override {}
  std::vector<std::u16string> failures;
};

TEST(ReadLoop, FailureWhileProcessingReportsTheByteAndDropsTheRestOfTheRead) {
  FailingSendHost host;
  const auto core = std::make_unique<SessionCore>(host);
  const Bytes read = {'A', 'B', 255, 253, 24, 'C', 'D'};
  core->Receive(read.data(), int(read.size()));
  EXPECT_EQ(host.failures, std::vector<std::u16string>{u"except:\x18 at:4"});
  const Terminal& t = core->Term();
  EXPECT_EQ(t.FCursorCol, 2);
  EXPECT_EQ(t.Cell(t.RingIndex(0), 2).ch, CellChar{});
  // The parser is left in its ground state: the next read is processed normally.
  const Bytes next = {'E'};
  core->Receive(next.data(), 1);
  EXPECT_EQ(t.Cell(t.RingIndex(0), 2).ch.code, u'E');
  EXPECT_EQ(host.failures.size(), 1u);
}

TEST(ReadLoop, LoginPromptTakesHeldAndNewBytes) {
  for (const bool tapped : {false, true}) {
    CoreFixture f;
    fuzz::KeepingTap tap;  // it keeps the prompt's buffer, the second read's
    if (tapped) f.core->SetReceiveTap(&tap);
    f.core->Term().LangType = TLangType::UTF8;
    f.Receive("\xe4\xb8");
    const std::span<uint8_t> room = f.core->ReceiveRoom();
    ASSERT_GE(room.size(), size_t(SessionCore::kMaxRead));
    const std::string prompt = "login: ";
    std::copy(prompt.begin(), prompt.end(), room.begin());
    EXPECT_EQ(f.core->TakeReceived(int(prompt.size())), 9);
    EXPECT_EQ(std::string(f.core->RecvBuf(), f.core->RecvBuf() + 9), "\xe4\xb8" + prompt) << tapped;
    EXPECT_EQ(f.core->CarryCount(), 0);
    EXPECT_EQ(f.core->ReceiveRoom().size(), size_t(SessionCore::kRecvBufSize));
  }
}

TEST(ReadLoop, ConnectHomesTheCursorAndDropsHeldBytes) {
  CoreFixture f;
  f.core->Term().LangType = TLangType::UTF8;
  f.Receive("\r\n\n  \xe4");
  ASSERT_EQ(f.core->CarryCount(), 1);
  f.core->HandleConnected(u"127.0.0.1");
  EXPECT_EQ(f.core->CarryCount(), 0);
  EXPECT_EQ(f.core->Term().FCursorCol, 0);
  EXPECT_EQ(f.core->Term().FCursorRow, 0);
}

TEST(ReadLoop, DisconnectResetsTheScreenOnlyWhenTheCaretWasShownAndTheScreenIsNotKept) {
  for (bool caretShown : {false, true})
    for (bool kept : {false, true}) {
      SCOPED_TRACE(std::string(caretShown ? "caret shown" : "caret not shown") + (kept ? ", screen kept" : ""));
      CoreFixture f;
      f.core->KeepScreenAtEnd(kept);
      f.Receive("hello\r\nworld");
      f.core->HandleDisconnected(u"10.0.0.1", caretShown);
      const bool reset = caretShown && !kept;
      EXPECT_EQ(f.ScreenAt(1, 0).ch.code, reset ? u' ' : u'w');
      EXPECT_EQ(f.core->Term().FCursorCol, reset ? 0 : 5);
      EXPECT_EQ(f.core->Term().FCursorRow, reset ? 0 : 1);
    }
}

}  // namespace
}  // namespace quill::testing
