// Control characters and the collection of escape sequences.
#include <gtest/gtest.h>

#include "fake_host.h"
#include "log_file.h"

namespace quill::testing {
namespace {

struct CursorCase {
  const char* name;
  int startCol;
  std::string_view bytes;
  int col;
  int row;
};

TEST(ReceivePath, ControlCharactersMoveTheCursor) {
  const CursorCase cases[] = {
      {"BS at column 0 stays", 0, "\b", 0, 0},
      {"BS", 3, "\b", 2, 0},
      {"HT from 0", 0, "\t", 8, 0},
      {"HT from a tab stop goes one stop on", 8, "\t", 16, 0},
      {"HT at 79 goes beyond the visible columns", 79, "\t", 80, 0},
      {"HT has no right limit", 80, "\t", 88, 0},
      {"CR", 40, "\r", 0, 0},
      {"LF keeps the column", 5, "\n", 5, 1},
      {"other controls are ignored", 5, std::string_view("\x00\x01\x0b\x0c\x1f", 5), 5, 0},
  };
  for (const CursorCase& c : cases) {
    SCOPED_TRACE(c.name);
    CoreFixture f;
    f.core->Term().FCursorCol = c.startCol;
    f.Receive(c.bytes);
    EXPECT_EQ(f.core->Term().FCursorCol, c.col);
    EXPECT_EQ(f.core->Term().FCursorRow, c.row);
  }
}

TEST(ReceivePath, TextAfterTabAtColumn79Wraps) {
  CoreFixture f;
  f.core->Term().FCursorCol = 79;
  f.Receive("\tA");
  EXPECT_EQ(f.ScreenAt(1, 0).ch.code, u'A');
  EXPECT_EQ(f.core->Term().FCursorCol, 1);
}

TEST(ReceivePath, BellAndOverlongSequenceBeep) {
  CoreFixture f;
  f.Receive("\a");
  EXPECT_EQ(f.host.beeps, std::vector<BeepKind>{BeepKind::Exclamation});

  // ESC [ and 254 digits fill the 255-byte buffer: the sequence is dropped with a
  // beep and what follows is text again.
  CoreFixture g;
  g.Receive("\x1b[" + std::string(254, '1') + "AB");
  EXPECT_EQ(g.host.beeps, std::vector<BeepKind>{BeepKind::Asterisk});
  EXPECT_EQ(g.ScreenAt(0, 0).ch.code, u'A');
  EXPECT_EQ(g.ScreenAt(0, 1).ch.code, u'B');
}

TEST(ReceivePath, CutShortSequenceStillLetsTheNextOneRun) {
  CoreFixture f;
  f.Receive("XYZ\x1b[1;3\x1b[2J");
  for (int col = 0; col < 3; ++col) EXPECT_EQ(f.ScreenAt(0, col).ch.code, u' ');
}

struct EscapeCase {
  const char* name;
  std::string_view bytes;
  std::u16string logged;  // the escape entries written, in order
  std::u16string_view textAfter;  // what row 0 shows from column 0
};

// The escape log entry shows the buffer and the final byte exactly as collected.
TEST(ReceivePath, EscapeSequencesAreCollectedAsTheHostMeantThem) {
  const EscapeCase cases[] = {
      {"CSI with parameters", "\x1b[1;31mA", u"\r\n↗ <ESC>[1;31m ↗", u"A"},
      {"single-byte sequences", "\x1b" "7\x1b" "8\x1bHA", u"\r\n↗ <ESC>7 ↗\r\n↗ <ESC>8 ↗\r\n↗ <ESC>H ↗", u"A"},
      {"designation takes any byte", "\x1b(BA", u"\r\n↗ <ESC>(B ↗", u"A"},
      {"designation ended by ESC starts the next",
       "\x1b(\x1b[mA", u"\r\n↗ <ESC>(\x1b ↗\r\n↗ <ESC>[m ↗", u"A"},
      {"private mode", "\x1b[?25lA", u"\r\n↗ <ESC>[?25l ↗", u"A"},
      {"ESC = swallows the next byte", "\x1b=xA", u"\r\n↗ <ESC>=x ↗", u"A"},
      {"ESC > completes at once", "\x1b>A", u"\r\n↗ <ESC>> ↗", u"A"},
      {"ESC ESC gives final byte 0", "\x1b\x1b[mA", std::u16string(u"\r\n↗ <ESC>") + u'\0' + u" ↗\r\n↗ <ESC>[m ↗", u"A"},
      {"ESC cuts a sequence short", "\x1b[1;3\x1b[mA", u"\r\n↗ <ESC>[1;3 ↗\r\n↗ <ESC>[m ↗", u"A"},
      {"IAC inside a sequence is its final byte", "\x1b[1\xff" "A", u"\r\n↗ <ESC>[1\u00ff ↗", u"A"},
  };
  for (const EscapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    CoreFixture f;
    TempPath log("escape.log");
    f.core->SetLogType(ltLogControl | ltOverWrite);
    f.core->StartLog(log.str());
    f.Receive(c.bytes);
    f.core->StopLog();
    EXPECT_EQ(ReadUnits(log.str()), u"\uFEFF" + c.logged);
    std::u16string row;
    for (size_t col = 0; col < c.textAfter.size(); ++col) row += char16_t(f.ScreenAt(0, int(col)).ch.code);
    EXPECT_EQ(row, c.textAfter);
  }
}

}  // namespace
}  // namespace quill::testing
