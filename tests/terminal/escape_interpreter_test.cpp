// The escape interpreter: parameters, cursor movement, erasing, insert and delete,
// scroll region, SGR, the '=' forms, the code-page marks and the colour report.
#include <string>
#include <vector>

#include "terminal_fixture.h"

namespace quill::test {
namespace {

using EscapeTest = TerminalTest;

TEST(ParseNumberTest, ReadsDigitsFromAOneBasedPosition) {
  struct Case {
    std::string buf;
    int pos;
    int32_t value;
    int next;
  } cases[] = {
      {"[12;3", 2, 12, 4}, {"[12;3", 5, 3, 6},   {"[", 2, 0, 2},       {"[;5", 2, 0, 2},
      {"[=7", 2, 0, 2},    {"[=7", 3, 7, 4},     {"[007", 2, 7, 5},    {"[4294967295", 2, -1, 12},
      {"[4294967297", 2, 1, 12},                  {"[12", 9, 0, 9},
  };
  for (const Case& c : cases) {
    const ParsedNumber parsed = ParseNumber({reinterpret_cast<const uint8_t*>(c.buf.data()), c.buf.size()}, c.pos);
    EXPECT_EQ(parsed.value, c.value) << c.buf << " at " << c.pos;
    EXPECT_EQ(parsed.next, c.next) << c.buf << " at " << c.pos;
  }
}

TEST_F(EscapeTest, CursorMovement) {
  struct Case {
    int col, row;
    bool autoWrap;
    std::string seq;
    int wantCol, wantRow;
  } cases[] = {
      {10, 10, true, "[H", 0, 0},
      {10, 10, true, "[5;0H", 0, 4},
      {10, 10, true, "[99;200H", 79, 23},
      {10, 10, true, "[;5f", 4, 0},
      {10, 10, true, "[7H", 0, 6},
      {10, 10, true, "[4294967295;4294967295H", 79, 23},
      {10, 10, true, "[4294967297;3H", 2, 0},  // the row wraps to 1
      {10, 10, true, "[1G", 0, 10},
      {10, 10, true, "[80G", 79, 10},
      {10, 10, true, "[300G", 79, 10},
      {10, 10, true, "[G", 0, 10},
      {10, 10, true, "[3A", 10, 7},
      {10, 2, true, "[5A", 10, 0},
      {10, 10, true, "[A", 10, 9},
      {10, 10, true, "[?5A", 10, 9},  // '?' ends the number: a count of 1
      {10, 10, true, "[4294967295A", 10, 0},
      {10, 10, true, "[4294967296A", 10, 9},  // wraps to 0, which counts as 1
      {10, 10, true, "[30B", 10, 23},
      {10, 10, true, "[e", 10, 11},
      {10, 10, true, "[4294967295B", 10, 23},
      {78, 10, true, "[C", 79, 10},
      {78, 10, true, "[5C", 3, 11},
      {78, 23, true, "[5a", 3, 23},  // no scrolling
      {78, 10, false, "[5C", 79, 10},
      {10, 10, true, "[3D", 7, 10},
      {10, 10, true, "[30D", 0, 10},
      {300, 10, true, "[4294967295D", 0, 10},
      {10, 10, true, "[2E", 0, 12},
      {10, 22, true, "[5E", 0, 23},
      {10, 10, true, "[2F", 0, 8},
      {10, 1, true, "[5F", 0, 0},
      {17, 0, true, "[Z", 16, 0},
      {17, 0, true, "[2Z", 8, 0},
      {16, 0, true, "[Z", 8, 0},
      {3, 0, true, "[Z", 0, 0},
      {0, 0, true, "[Z", 0, 0},
      {300, 0, true, "[Z", 296, 0},
      {17, 0, true, "[4294967295Z", 0, 0},
      {10, 10, true, "[=5A", 10, 10},  // '=' forms of A, B, e do nothing
      {10, 10, true, "[=5B", 10, 10},
      {10, 10, true, "[5;20r", 10, 10},
  };
  for (const Case& c : cases) {
    term().FCursorCol = c.col;
    term().FCursorRow = c.row;
    term().AutoWrap = c.autoWrap;
    Esc(c.seq);
    EXPECT_EQ(term().FCursorCol, c.wantCol) << c.seq << " from " << c.col << "," << c.row;
    EXPECT_EQ(term().FCursorRow, c.wantRow) << c.seq << " from " << c.col << "," << c.row;
  }
}

TEST_F(EscapeTest, HomeWorksAfterAColourEqualsForm) {
  term().SetCursor(30, 12);
  Esc("[=3F");
  Esc("[H");
  EXPECT_EQ(term().FCursorCol, 0);
  EXPECT_EQ(term().FCursorRow, 0);
  EXPECT_EQ(term().FPen.colour, 0x03);
}

TEST_F(EscapeTest, HugeForwardMoveLeavesTheCursorBeyondTheLine) {
  Esc("[4294967295C");
  EXPECT_GE(term().FCursorCol, 320);
  EXPECT_EQ(term().FCursorRow, 1);
  EXPECT_EQ(Put("a"), 1);
  EXPECT_EQ(RowCodes(1, 0, 320), std::u16string(321, u' ')) << "text is discarded there";
  Esc("[4294967295C");
  EXPECT_GE(term().FCursorCol, 320) << "repeated moves saturate instead of overflowing";
}

TEST_F(EscapeTest, RowOperations) {
  struct Case {
    int row;
    std::string seq;
    std::u16string columnZero;
  } cases[] = {
      {10, "[2J", u"                        "},
      {10, "[J", u"abcdefghij              "},
      {10, "[0J", u"abcdefghij              "},
      {10, "[12J", u"abcdefghij              "},
      {10, "[1J", u"          klmnopqrstuvwx"},
      {10, "[3J", u"abcdefghijklmnopqrstuvwx"},
      {10, "[?J", u"abcdefghijklmnopqrstuvwx"},
      {20, "[10M", u"abcdefghijklmnopqrst    "},
      {5, "[2M", u"abcdehijklmnopqrstuvwx  "},
      {5, "[M", u"abcdeghijklmnopqrstuvwx "},
      {5, "[4294967295M", u"abcde                   "},
      {5, "[L", u"abcde fghijklmnopqrstuvw"},
      {5, "[3L", u"abcde   fghijklmnopqrstu"},
      {5, "[30L", u"abcde                   "},
      {5, "[4294967295L", u"abcde                   "},
      {5, "[=2L", u"abcdefghijklmnopqrstuvwx"},
      {0, "[S", u"bcdefghijklmnopqrstuvwx "},
      {0, "[3S", u"defghijklmnopqrstuvwx   "},
      {0, "[99S", u"                        "},
      {0, "[2T", u"  abcdefghijklmnopqrstuv"},
      {0, "[4294967295T", u"                        "},
  };
  for (const Case& c : cases) {
    MarkRows();
    term().FCursorCol = 10;
    term().FCursorRow = c.row;
    term().FTopMargin = 3;  // line operations ignore the region
    term().FBottomMargin = 15;
    Esc(c.seq);
    EXPECT_EQ(ColumnZero(), c.columnZero) << c.seq << " at row " << c.row;
    EXPECT_EQ(term().FCursorCol, 10) << c.seq;
    EXPECT_EQ(term().FCursorRow, c.row) << c.seq;
    EXPECT_EQ(term().FOrigin, 0) << c.seq;
  }
}

TEST_F(EscapeTest, DeleteLinesTracesItsArguments) {
  owner.logging = true;
  term().FCursorRow = 5;
  Esc("[2M");
  EXPECT_EQ(owner.log, u"7,17,-2");
}

// Insert, delete and erase of characters, and erase in line, on row 3 whose cells hold
// their own column number.
TEST_F(EscapeTest, CharacterOperations) {
  struct Case {
    int col;
    std::string seq;
    int moveFirst, moveLast, moveFrom;  // cells moveFirst..moveLast hold columns from moveFrom on
    int blankFirst, blankLast;
  } cases[] = {
      {77, "[3P", 0, -1, 0, 77, 79},
      {10, "[3P", 10, 76, 13, 77, 79},
      {10, "[P", 10, 78, 11, 79, 79},
      {10, "[4294967295P", 0, -1, 0, 10, 79},
      {100, "[P", 0, -1, 0, 0, -1},
      {76, "[5@", 0, -1, 0, 76, 79},
      {10, "[2@", 12, 79, 10, 10, 11},
      {10, "[4294967295@", 0, -1, 0, 10, 79},
      {100, "[2@", 0, -1, 0, 0, -1},
      {78, "[3X", 0, -1, 0, 78, 79},
      {10, "[X", 0, -1, 0, 10, 10},
      {10, "[4294967295X", 0, -1, 0, 10, 79},
      {90, "[X", 0, -1, 0, 0, -1},
      {10, "[K", 0, -1, 0, 10, 79},
      {10, "[1K", 0, -1, 0, 0, 10},
      {10, "[2K", 0, -1, 0, 0, 79},
      {10, "[3K", 0, -1, 0, 0, -1},
      {10, "[4294967296K", 0, -1, 0, 10, 79},  // wraps to mode 0
  };
  for (const Case& c : cases) {
    for (int col = 0; col < Terminal::LineCells; ++col) At(col, 3).ch.code = char16_t(0x100 + col);
    term().TakeDamage();
    term().FCursorRow = 3;
    term().FCursorCol = c.col;
    Esc(c.seq);
    for (int col = 0; col < Terminal::LineCells; ++col) {
      char16_t want = char16_t(0x100 + col);
      if (col >= c.moveFirst && col <= c.moveLast) want = char16_t(0x100 + c.moveFrom + col - c.moveFirst);
      if (col >= c.blankFirst && col <= c.blankLast) want = u' ';
      ASSERT_EQ(At(col, 3).ch.code, want) << c.seq << " at " << c.col << ", column " << col;
    }
    if (c.blankFirst <= c.blankLast) {
      EXPECT_EQ(term().TakeDamage().rows, 1u << 3) << c.seq << " at " << c.col;
    }
    EXPECT_EQ(term().FCursorCol, c.col);
  }
}

TEST_F(EscapeTest, SelectGraphicRendition) {
  struct Case {
    std::vector<std::string> seqs;
    uint16_t flags;
    uint8_t colour;
  } cases[] = {
      {{"[1;31;44m"}, cfBold, 0x41},
      {{"[1;31;44m", "[m"}, 0, 0x07},
      {{"[1;;4m"}, cfUnderline, 0x07},
      {{"H", "[10m"}, 0, 0x07},
      {{"[5;7;11;12m"}, cfBlink | cfReverse | cfAltFont | cfLineDrawing, 0x07},
      {{"[1;4;31m", "[8m"}, 0, 0x01},
      {{"[38m"}, cfUnderline, 0x07},
      {{"[4;38;39m"}, 0, 0x07},
      {{"[37;47m"}, 0, 0x77},
      {{"[2;22;24;25;27;49;90;100m"}, 0, 0x07},
      {{"[4294967326m"}, 0, 0x00},  // wraps to 30
      {{"[1m", "[?1m"}, 0, 0x07},   // '?' ends the number: a 0
      {{"[=1D"}, cfBrightBackground, 0x07},
      {{"[=1D", "[=0D"}, 0, 0x07},
      {{"[=1E"}, cfBlink, 0x07},
      {{"[=1E", "[=0E"}, 0, 0x07},
      {{"[=12F"}, 0, 0x0C},
      {{"[=255F"}, 0, 0xFF},
      {{"[=3G"}, 0, 0x37},
      {{"[=3K"}, 0, 0x37},
      {{"[=H"}, 0, 0x08},
      {{"[=f"}, 0, 0x08},
      {{"[=J"}, 0, 0x08},
      {{"[=I"}, 0, 0xF7},
  };
  for (const Case& c : cases) {
    term().FPen = {0, 7};
    std::string all;
    for (const std::string& seq : c.seqs) {
      Esc(seq);
      all += seq + " ";
    }
    EXPECT_EQ(term().FPen.flags, c.flags) << all;
    EXPECT_EQ(term().FPen.colour, c.colour) << all;
  }
}

TEST_F(EscapeTest, RepeatedSgrMarksJapaneseOrKorean) {
  struct Case {
    std::vector<std::string> seqs;
    uint16_t marks;
  } cases[] = {
      {{"[42;32m", "[42;32m", "[42;32m"}, cfKorean},
      {{"[42;32m", "[42;32m", "[42;32m", "[42;32m"}, cfKorean},
      {{"[42;32m", "[0m", "[42;32m", "[42;32m"}, 0},
      {{"[42;32m", "[m", "[42;32m", "[42;32m"}, cfKorean},  // no parameters: counter kept
      {{"[40;30m", "[40;30m", "[40;30m"}, cfJapanese},
      {{"[40;30m", "[40;30m"}, 0},
      {{"[42;32m", "[42;32m", "[40;30m"}, 0},
      {{"[93n"}, cfJapanese},
      {{"[94n"}, cfKorean},
      {{"[95n"}, 0},
  };
  for (const Case& c : cases) {
    term().FPen = {0, 7};
    term().FSgrRepeat = 0;
    for (const std::string& seq : c.seqs) Esc(seq);
    EXPECT_EQ(term().FPen.flags & (cfJapanese | cfKorean), c.marks) << c.seqs.size() << " " << c.seqs.back();
  }
  Esc("[42;32m");
  EXPECT_EQ(term().FPen.colour, 0x22) << "the marking sequences still set their colours";
}

TEST_F(EscapeTest, ColourReportIsTheOnlyReply) {
  struct Case {
    uint8_t colour;
    std::string seq;
    std::string reply;
  } cases[] = {
      {0x47, "[=0M", "74\n"}, {0x47, "[=1M", "47\n"}, {0xC9, "[=0M", "1114\n"}, {0xC9, "[=1M", "1411\n"},
      {0x47, "[=2M", ""},     {0x47, "[=M", ""},      {0x47, "[6n", ""},        {0x47, "[c", ""},
      {0x47, "[5n", ""},      {0x47, "[0c", ""},
  };
  for (const Case& c : cases) {
    owner.replies.clear();
    term().FPen.colour = c.colour;
    Esc(c.seq);
    EXPECT_EQ(owner.replies, c.reply) << c.seq;
  }
}

TEST_F(EscapeTest, ModesSetAutoWrapAndTheHostCursor) {
  Esc("[?7l");
  EXPECT_FALSE(term().AutoWrap);
  Esc("[?7h");
  EXPECT_TRUE(term().AutoWrap);
  Esc("[7l");
  EXPECT_TRUE(term().AutoWrap) << "without '?' nothing changes";
  Esc("[?7;25l");
  EXPECT_FALSE(term().AutoWrap);
  EXPECT_TRUE(owner.hiddenCalls.empty()) << "only the first parameter counts";

  struct Case {
    std::string seq;
    bool hidden;
  } cases[] = {{"[?25l", true}, {"[?25h", false}, {"[=14C", true}, {"[=10C", false}, {"[=14a", true}};
  for (const Case& c : cases) {
    Esc(c.seq);
    EXPECT_EQ(term().CursorHidden(), c.hidden) << c.seq;
    ASSERT_FALSE(owner.hiddenCalls.empty());
    EXPECT_EQ(owner.hiddenCalls.back(), c.hidden) << c.seq;
  }
  owner.hiddenCalls.clear();
  Esc("[=12C");
  EXPECT_TRUE(owner.hiddenCalls.empty());
}

TEST_F(EscapeTest, ScrollRegionIsAlwaysAValidRegion) {
  struct Case {
    std::string seq;
    int top, bottom;
  } cases[] = {
      {"[5;20r", 5, 20},  {"[r", 1, 24},         {"[5r", 5, 24},
      {"[0;30r", 1, 24},  {"[5;0r", 5, 24},      {"[20;5r", 3, 20},  // refused
      {"[24;24r", 24, 24}, {"[25r", 3, 20},      {"[4294967295r", 3, 20},
      {"[4294967297;10r", 1, 10},                 {"[=r", 1, 24},
  };
  for (const Case& c : cases) {
    term().FTopMargin = 3;
    term().FBottomMargin = 20;
    Esc(c.seq);
    EXPECT_EQ(term().FTopMargin, c.top) << c.seq;
    EXPECT_EQ(term().FBottomMargin, c.bottom) << c.seq;
  }
}

TEST_F(EscapeTest, LineFeedsInARegionScrollOnlyTheRegion) {
  MarkRows();
  Esc("[5;20r");
  term().FCursorRow = 18;
  term().CursorDown();
  term().CursorDown();
  EXPECT_EQ(term().FCursorRow, 19);
  EXPECT_EQ(ColumnZero(), u"abcdfghijklmnopqrst uvwx");
  EXPECT_EQ(term().FOrigin, 0);

  Esc("[5;0r");  // a bottom of 0 is the last row: line feeds scroll the screen again
  term().FCursorRow = 23;
  term().CursorDown();
  EXPECT_EQ(term().FCursorRow, 23);
  EXPECT_EQ(term().FOrigin, 1);
}

TEST_F(EscapeTest, EscapeSequencesWithoutCsi) {
  MarkRows();
  Esc("[5;20r");
  owner.logging = true;
  term().SetCursor(7, 19);
  term().TakeDamage();
  Esc("E");
  EXPECT_EQ(term().FCursorRow, 19);
  EXPECT_EQ(term().FCursorCol, 7);
  EXPECT_EQ(ColumnZero(), u"abcdfghijklmnopqrst uvwx");
  EXPECT_EQ(owner.log, u"do ifScrollUpScrollUp Buttom: 20") << "no line feed trace";
  EXPECT_FALSE(term().TakeDamage().caretMoved);

  MarkRows();
  term().FCursorRow = 4;
  Esc("M");
  EXPECT_EQ(term().FCursorRow, 4);
  EXPECT_EQ(ColumnZero(), u"abcd efghijklmnopqrsuvwx");
  term().FCursorRow = 10;
  Esc("M");
  EXPECT_EQ(term().FCursorRow, 9);

  term().SetCursor(33, 11);
  Esc("7");
  term().SetCursor(0, 0);
  Esc("8");
  EXPECT_EQ(term().FCursorCol, 33);
  EXPECT_EQ(term().FCursorRow, 11);

  MarkRows();
  Esc("(B");  // a character set designation: ignored
  Esc("=");
  Esc(">");
  EXPECT_EQ(ColumnZero(), u"abcdefghijklmnopqrstuvwx");
  EXPECT_EQ(term().FPen, (CellAttribute{0, 7}));
  Esc("c");
  EXPECT_EQ(ColumnZero(), std::u16string(24, u' '));
  EXPECT_EQ(term().FCursorCol, 0);
  EXPECT_EQ(term().FCursorRow, 0);
  EXPECT_EQ(term().FTopMargin, 5) << "a reset keeps the margins";
}

}  // namespace
}  // namespace quill::test
