// The screen model: ring mapping, blanking, line moves, scrolling, cursor and the
// scroll-back clamp.
#include "terminal_fixture.h"

namespace quill::test {
namespace {

using ScreenTest = TerminalTest;

TEST_F(ScreenTest, StartsAsBlackSpacesWithAWhitePen) {
  const ScreenCell blank{{ckNarrow, 0, 0, u' '}, {0, 0}};
  for (int line = 0; line < Terminal::RingSize; ++line)
    for (int col = 0; col < Terminal::LineCells; ++col) ASSERT_EQ(term().Cell(line, col), blank) << line << "," << col;
  EXPECT_EQ(term().FPen, (CellAttribute{0, 7}));
  EXPECT_EQ(term().FTopMargin, 1);
  EXPECT_EQ(term().FBottomMargin, 24);
  EXPECT_EQ(term().FOrigin, 0);
  EXPECT_FALSE(term().FRingWrapped);
}

// A terminal holds only the lines it has written: a tab that never scrolls keeps no
// scroll-back storage. Lines not yet written read as the start's blanks, and writes,
// blanks and line moves into them keep what they put there.
TEST_F(ScreenTest, RingLinesTakeStorageOnlyOnceWritten) {
  EXPECT_LT(sizeof(Terminal), size_t(Terminal::RingSize) * Terminal::LineCells * sizeof(ScreenCell) / 16);
  const ScreenCell blank{{ckNarrow, 0, 0, u' '}, {0, 0}};
  const Terminal& reader = term();
  Put("ab");
  term().FPen = {cfBold, 0x25};
  term().MoveLines(0, 1, 5);  // row 0 onto the unwritten row 5
  term().ClearRows(7, 1);
  EXPECT_EQ(RowCodes(5, 0, 2), u"ab ");
  EXPECT_EQ(RowCodes(0, 0, 2), u"ab ");
  EXPECT_EQ(reader.Cell(term().RingIndex(7), 3).attr, (CellAttribute{cfBold, 0x25}));
  EXPECT_EQ(reader.Cell(term().RingIndex(7), 80), blank) << "blanked to column 79 only";
  for (const int line : {6, 40, Terminal::RingSize - 1})
    for (int col = 0; col < Terminal::LineCells; col += 40) EXPECT_EQ(reader.Cell(line, col), blank) << line;
}

TEST_F(ScreenTest, RingIndexWrapsAtTheEndOfTheRing) {
  struct Case {
    int origin, row, line;
  } cases[] = {{0, 5, 5}, {0, 96, 96}, {90, 6, 96}, {90, 7, 0}, {90, 23, 16}, {96, 0, 96}, {96, 1, 0}};
  for (const Case& c : cases) {
    term().FOrigin = c.origin;
    term().View().ResetToLive();
    EXPECT_EQ(term().RingIndex(c.row), c.line) << c.origin << "+" << c.row;
    EXPECT_EQ(term().ViewRingIndex(c.row), c.line) << c.origin << "+" << c.row;
  }
}

TEST_F(ScreenTest, WholeScreenScrollAdvancesTheOriginAndBlanksTheNewBottomRow) {
  MarkRows();
  term().FPen = {cfBold, 0x25};
  owner.logging = true;
  term().ScrollUp();
  EXPECT_EQ(term().FOrigin, 1);
  EXPECT_EQ(term().View().Origin(), 1);
  EXPECT_EQ(ColumnZero(), u"bcdefghijklmnopqrstuvwx ");
  EXPECT_EQ(At(79, 23).attr, (CellAttribute{cfBold, 0x25}));
  EXPECT_EQ(At(80, 23).attr, (CellAttribute{0, 0})) << "columns beyond 79 are not blanked";
  EXPECT_EQ(term().Cell(0, 0).ch.code, u'a') << "the old top row is now scroll-back";
  EXPECT_EQ(owner.log, u"ScrollUp inc: 0");
  EXPECT_TRUE(term().TakeDamage().all);
}

TEST_F(ScreenTest, RingWrapsAfterSeventyThreeScrollsAndThenReusesTheOldestLine) {
  for (int i = 0; i < 72; ++i) term().ScrollUp();
  EXPECT_FALSE(term().FRingWrapped);
  term().ScrollUp();
  EXPECT_TRUE(term().FRingWrapped);
  EXPECT_EQ(term().FOrigin, 73);
  // Ring line 0 (the oldest scroll-back line) becomes the new bottom row next.
  term().Cell(0, 5).ch.code = u'Q';
  term().ScrollUp();
  EXPECT_EQ(term().RingIndex(23), 0);
  EXPECT_EQ(At(5, 23).ch.code, u' ');
  for (int i = 0; i < 23; ++i) term().ScrollUp();
  EXPECT_EQ(term().FOrigin, 0);
  EXPECT_TRUE(term().FRingWrapped);
}

TEST_F(ScreenTest, ScrollingLeavesAPannedViewWhereItIs) {
  term().View().StartPan(0, 0);
  term().ScrollUp();
  EXPECT_EQ(term().FOrigin, 1);
  EXPECT_EQ(term().View().Origin(), 0);
  term().View().EndPan();  // left scrolled back by the user
  term().ScrollUp();
  EXPECT_EQ(term().View().Origin(), 2);
}

TEST_F(ScreenTest, RegionScrollsMoveOnlyTheRegionRows) {
  MarkRows();
  term().FTopMargin = 5;
  term().FBottomMargin = 20;
  owner.logging = true;
  term().ScrollUp();
  EXPECT_EQ(ColumnZero(), u"abcdfghijklmnopqrst uvwx");
  EXPECT_EQ(term().FOrigin, 0);
  EXPECT_EQ(owner.log, u"ScrollUp Buttom: 20");
  EXPECT_TRUE(term().TakeDamage().all);

  MarkRows();
  term().ScrollDown();
  EXPECT_EQ(ColumnZero(), u"abcd efghijklmnopqrsuvwx");
  EXPECT_TRUE(term().TakeDamage().all);
}

TEST_F(ScreenTest, SetCursorClampsToTheScreen) {
  struct Case {
    int col, row, wantCol, wantRow;
  } cases[] = {{200, -3, 79, 0}, {-5, 30, 0, 23}, {10, 12, 10, 12}, {79, 23, 79, 23}};
  for (const Case& c : cases) {
    term().SetCursor(c.col, c.row);
    EXPECT_EQ(term().FCursorCol, c.wantCol) << c.col;
    EXPECT_EQ(term().FCursorRow, c.wantRow) << c.row;
    EXPECT_TRUE(term().TakeDamage().caretMoved) << c.col << "," << c.row;
  }
}

TEST_F(ScreenTest, SaveAndRestoreKeepThePositionOnly) {
  term().SetCursor(12, 7);
  term().SaveCursor();
  term().FPen = {cfBold, 0x12};
  term().SetCursor(0, 0);
  term().TakeDamage();
  term().RestoreCursor();
  EXPECT_EQ(term().FCursorCol, 12);
  EXPECT_EQ(term().FCursorRow, 7);
  EXPECT_EQ(term().FPen, (CellAttribute{cfBold, 0x12}));
  EXPECT_TRUE(term().TakeDamage().caretMoved);
}

TEST_F(ScreenTest, ClearRowsBlanksVisibleColumnsOfScreenRowsOnly) {
  struct Case {
    int first, count;
    std::u16string columnZero;
  } cases[] = {
      {22, 5, u"abcdefghijklmnopqrstuv  "},
      {-2, 3, u" bcdefghijklmnopqrstuvwx"},
      {5, 0, u"abcdefghijklmnopqrstuvwx"},
      {0, -4, u"abcdefghijklmnopqrstuvwx"},
      {24, 3, u"abcdefghijklmnopqrstuvwx"},
  };
  for (const Case& c : cases) {
    MarkRows();
    term().ClearRows(c.first, c.count);
    EXPECT_EQ(ColumnZero(), c.columnZero) << c.first << "," << c.count;
  }
  MarkRows();
  term().FPen = {cfBlink, 0x34};
  term().ClearRows(0, 24);
  EXPECT_EQ(RowCodes(10, 80, 320), std::u16string(241, u'k'));
  EXPECT_EQ(At(79, 10).attr, (CellAttribute{cfBlink, 0x34}));
}

TEST_F(ScreenTest, ClearLinePartBlanksItsRangeAndTracesIt) {
  struct Case {
    char mode;
    int col;
    int first, last;  // blanked columns; first > last for none
    std::u16string trace;
  } cases[] = {
      {'0', 10, 10, 79, u"clear a line: 3 from:10,79"},
      {'0', 100, 1, 0, u"clear a line: 3 from:100,79"},
      {'1', 10, 0, 10, u"clear a line: 3 from:0,10"},
      {'1', 400, 0, 320, u"clear a line: 3 from:0,320"},
      {'2', 10, 0, 79, u"clear a line: 3 from:0,79"},
      {'3', 10, 1, 0, u""},
  };
  for (const Case& c : cases) {
    MarkRows();
    owner.log.clear();
    owner.logging = true;
    term().FCursorRow = 3;
    term().FCursorCol = c.col;
    term().ClearLinePart(c.mode);
    std::u16string want(Terminal::LineCells, u'd');
    for (int col = c.first; col <= c.last; ++col) want[size_t(col)] = u' ';
    EXPECT_EQ(RowCodes(3, 0, 320), want) << c.mode << " at " << c.col;
    EXPECT_EQ(owner.log, c.trace);
    EXPECT_EQ(RowCodes(2), std::u16string(80, u'c'));
  }
  owner.logging = false;
  owner.log.clear();
  term().ClearLinePart('2');
  EXPECT_EQ(owner.log, u"") << "no trace without an open log";
}

TEST_F(ScreenTest, BlankingKeepsLeadAndTrailBytesOfEveryCellInTheRange) {
  const ScreenCell written{{ckWideLeft, 0xA4, 0xA5, u'x'}, {cfBold, 0x12}};
  const ScreenCell blank{{ckNarrow, 0xA4, 0xA5, u' '}, {cfReverse, 0x5E}};
  for (int first : {0, 1, 2, 3, 5, 76, 77, 79}) {
    for (int col = 0; col < Terminal::LineCells; ++col) At(col, 9) = written;
    term().FPen = blank.attr;
    term().FCursorRow = 9;
    term().FCursorCol = first;
    term().ClearLinePart('0');
    for (int col = 0; col < Terminal::LineCells; ++col)
      ASSERT_EQ(At(col, 9), col >= first && col < 80 ? blank : written) << "from " << first << ", column " << col;
  }
}

// The bytes a double-byte session's text left survive blanks, also once the session
// has turned to UTF-8; the cells are read only through the const accessor.
TEST(ScreenBlankTest, KeepsTheLeadAndTrailBytesTextLeft) {
  for (const bool run : {false, true}) {
    for (const TLangType blankIn : {TLangType::Big5, TLangType::UTF8}) {
      RecordingOwner owner;
      Terminal term(owner);
      term.LangType = TLangType::Big5;
      const uint8_t text[] = {0xA4, 0xA4, 'x'};
      for (int pos = 0; pos < 3;) pos += run ? term.PutTextRun(text + pos, 3 - pos) : term.PutText(text + pos, 3 - pos);
      term.LangType = blankIn;
      term.FCursorCol = 0;
      term.ClearLinePart('2');
      const Terminal& reader = term;
      EXPECT_EQ(reader.Cell(0, 0), (ScreenCell{{ckNarrow, 0xA4, 0xA4, u' '}, {0, 7}})) << run;
      EXPECT_EQ(reader.Cell(0, 2).ch.lead, 'x') << run;
    }
  }
}

TEST_F(ScreenTest, MoveLinesCopiesWholeRowsAndDropsThoseLeavingTheScreen) {
  struct Case {
    int first, count, delta;
    std::u16string columnZero;
  } cases[] = {
      {0, 24, 1, u"aabcdefghijklmnopqrstuvw"},
      {5, 3, -2, u"abcfghghijklmnopqrstuvwx"},
      {20, 10, -1, u"abcdefghijklmnopqrsuvwxx"},
      {0, 3, -1, u"bccdefghijklmnopqrstuvwx"},
      {20, 2, 3, u"abcdefghijklmnopqrstuvwu"},
      {-1, 5, 1, u"abcdefghijklmnopqrstuvwx"},
      {24, 5, -1, u"abcdefghijklmnopqrstuvwx"},
      {3, 0, 1, u"abcdefghijklmnopqrstuvwx"},
      {3, 5, 0, u"abcdefghijklmnopqrstuvwx"},
      {0, 24, 2000000000, u"abcdefghijklmnopqrstuvwx"},
      {0, 2000000000, -2000000000, u"abcdefghijklmnopqrstuvwx"},
  };
  for (const Case& c : cases) {
    MarkRows();
    term().MoveLines(c.first, c.count, c.delta);
    EXPECT_EQ(ColumnZero(), c.columnZero) << c.first << "," << c.count << "," << c.delta;
  }
}

TEST_F(ScreenTest, MoveLinesMovesBothPartsOfColumnsUpTo319AcrossTheRingEnd) {
  term().FOrigin = 90;  // screen rows 6 and 7 are ring lines 96 and 0
  MarkRows();
  At(319, 6) = {{ckWideLeft, 0xA4, 0xA4, 0x4E2D}, {cfBold, 0x41}};
  term().MoveLines(6, 1, 1);
  EXPECT_EQ(At(319, 7), At(319, 6));
  EXPECT_EQ(RowCodes(7, 0, 318), std::u16string(319, u'g'));
  EXPECT_EQ(At(320, 7).ch.code, u'h') << "the last column is not moved";
}

TEST_F(ScreenTest, CursorDownTracesAndScrollsAtTheBottomMargin) {
  owner.logging = true;
  term().FCursorRow = 4;
  term().CursorDown();
  EXPECT_EQ(term().FCursorRow, 5);
  EXPECT_EQ(owner.log, u"-5-CursorDown-24-");
  EXPECT_TRUE(term().TakeDamage().caretMoved);

  owner.log.clear();
  term().FCursorRow = 23;
  term().CursorDown();
  EXPECT_EQ(term().FCursorRow, 23);
  EXPECT_EQ(term().FOrigin, 1);
  EXPECT_EQ(owner.log, u"-24-CursorDown-24-do ifScrollUpScrollUp inc: 0");
  EXPECT_TRUE(term().TakeDamage().caretMoved);
}

TEST_F(ScreenTest, IfScrollUpScrollsOnlyPastTheBottomMargin) {
  term().FBottomMargin = 10;
  term().FCursorRow = 9;
  EXPECT_FALSE(term().ifScrollUp());
  term().FCursorRow = 10;
  EXPECT_TRUE(term().ifScrollUp());
  EXPECT_EQ(term().FCursorRow, 9);
  EXPECT_EQ(term().FOrigin, 0) << "a region scroll keeps the scroll-back out";
}

TEST_F(ScreenTest, ResetScreenBlanksTheVisibleRowsAndHomesTheCursor) {
  term().ScrollUp();
  MarkRows();
  term().SetCursor(30, 12);
  term().SaveCursor();
  term().FPen = {cfReverse, 0x16};
  term().FTopMargin = 3;
  term().ResetScreen();
  EXPECT_EQ(ColumnZero(), std::u16string(24, u' '));
  EXPECT_EQ(term().FCursorCol, 0);
  EXPECT_EQ(term().FCursorRow, 0);
  EXPECT_EQ(term().FSavedCol, 30);
  EXPECT_EQ(term().FTopMargin, 3);
  EXPECT_EQ(term().FPen, (CellAttribute{cfReverse, 0x16}));
  EXPECT_EQ(term().Cell(0, 0).ch.code, u' ') << "scroll-back line untouched by the reset";
  EXPECT_EQ(At(80, 5).ch.code, u'f');
}

TEST_F(ScreenTest, ScrollBackStopsAtTheKeptLines) {
  struct Case {
    int origin;
    bool wrapped;
    int prevView, view;  // view = prevView - step
    int want;
  } cases[] = {
      {10, false, 10, 10 - 1000, 0},  // far back: the oldest line
      {10, false, 5, 12, 10},         // past the live screen
      {10, false, 10, 7, 7},
      {5, true, 5, 5 - 1000, 29},  // 73 lines behind 5, modulo 97
      {5, true, 5, 3, 3},
      {5, true, 2, 2 + 10, 5},  // three lines back, ten towards live: live
      {90, true, 90, 80, 80},
      {2, true, 90, 85, 85},  // back 9 + 5 = 14 lines behind origin 2
  };
  for (const Case& c : cases) {
    term().FOrigin = c.prevView;  // the window left at prevView while the screen moved on
    term().View().ResetToLive();
    term().FOrigin = c.origin;
    term().FRingWrapped = c.wrapped;
    term().View().ScrollBy(c.prevView - c.view);
    EXPECT_EQ(term().View().Origin(), c.want) << c.origin << " " << c.prevView << "->" << c.view;
  }
}

}  // namespace
}  // namespace quill::test
