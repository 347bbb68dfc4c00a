// Text output: UTF-8 decoding, Big5/GB pairs assembled in the cells, wide characters,
// wrapping, the Japanese/Korean marks and the text log.
#include <unicode/ustring.h>

#include "terminal_fixture.h"

namespace quill::test {
namespace {

class TextOutputTest : public TerminalTest {
 protected:
  void Session(TLangType lang) { term().LangType = lang; }
};

TEST(WideCharTest, WideRangesAndTheirExceptions) {
  struct Case {
    uint16_t code;
    bool wide;
  } cases[] = {
      {0x10FF, false}, {0x1100, true},  {0x115F, true},  {0x1160, false}, {0x2E7F, false}, {0x2E80, true},
      {0x3009, true},  {0x300A, false}, {0x300B, false}, {0x300C, true},  {0x301A, false}, {0x301B, false},
      {0x303F, false}, {0x4E2D, true},  {0xA4CF, true},  {0xA4D0, false}, {0xABFF, false}, {0xAC00, true},
      {0xD7A3, true},  {0xD7A4, false}, {0xF8FF, false}, {0xF900, true},  {0xFAFF, true},  {0xFB00, false},
      {0xFE2F, false}, {0xFE30, true},  {0xFE6F, true},  {0xFE70, false}, {0xFEFF, false}, {0xFF00, true},
      {0xFF5F, true},  {0xFF60, false}, {0xFFDF, false}, {0xFFE0, true},  {0xFFE6, true},  {0xFFE7, false},
      {0x0041, false}, {0xFFFD, false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsWideChar(c.code), c.wide) << std::hex << c.code;
}

TEST(Utf8SequenceLengthTest, LengthFromTheFirstByte) {
  struct Case {
    uint8_t first;
    int length;
  } cases[] = {{0x00, 1}, {0x7F, 1}, {0x80, 1}, {0xBF, 1}, {0xC0, 2}, {0xDF, 2}, {0xE0, 3}, {0xEF, 3},
               {0xF0, 4}, {0xF7, 4}, {0xF8, 5}, {0xFB, 5}, {0xFC, 6}, {0xFF, 6}};
  for (const Case& c : cases) EXPECT_EQ(Utf8SequenceLength(c.first), c.length) << int(c.first);
}

TEST_F(TextOutputTest, Utf8SequencesBecomeOneCell) {
  Session(TLangType::UTF8);
  struct Case {
    std::string bytes;
    char16_t code;
    int kind;  // of the first cell; a wide character also gets a right half
    int result;
  } cases[] = {
      {"A", u'A', ckNarrow, 1},
      {"\xC3\xA9", 0xE9, ckNarrow, 2},
      {"\xE4\xB8\xAD", 0x4E2D, ckWideLeft, 3},
      {"\xE3\x80\x8A", 0x300A, ckNarrow, 3},      // excluded from the wide ranges
      {"\xEA\xB0\x80", 0xAC00, ckWideLeft, 3},    // Hangul
      {"\xEF\xBF\xBF", 0xFFFF, ckNarrow, 3},      // a noncharacter is still well formed
      {"\x80", 0, ckNarrow, 1},                   // stray continuation byte
      {"\xC0\x80", 0, ckNarrow, 2},               // overlong
      {"\xE0\x80\xAF", 0, ckNarrow, 3},           // overlong
      {"\xED\xA0\x80", 0, ckNarrow, 3},           // encoded surrogate
      {"\xE4\x41\x42", 0, ckNarrow, 3},           // bad continuation: swallowed with it
      {"\xF0\x9F\x98\x80", 0xFFFD, ckNarrow, 4},  // beyond U+FFFF
      {"\xF4\x90\x80\x80", 0, ckNarrow, 4},       // beyond U+10FFFF
      {"\xF0\x8F\xBF\xBF", 0, ckNarrow, 4},       // overlong
      {"\xF8\x88\x80\x80\x80", 0, ckNarrow, 5},
      {"\xFC\x84\x80\x80\x80\x80", 0, ckNarrow, 6},
  };
  for (const Case& c : cases) {
    term().SetCursor(10, 3);
    term().FPen = {cfBold, 0x12};
    const auto* bytes = reinterpret_cast<const uint8_t*>(c.bytes.data());
    EXPECT_EQ(term().PutText(bytes, int(c.bytes.size())), c.result) << c.bytes;
    EXPECT_EQ(At(10, 3).ch.code, c.code) << c.bytes;
    EXPECT_EQ(At(10, 3).ch.kind, c.kind) << c.bytes;
    EXPECT_EQ(At(10, 3).attr, (CellAttribute{cfBold, 0x12}));
    const bool wide = c.kind == ckWideLeft;
    if (wide) {
      EXPECT_EQ(At(11, 3).ch.kind, ckWideRight);
      EXPECT_EQ(At(11, 3).attr, (CellAttribute{cfBold, 0x12}));
    }
    EXPECT_EQ(term().FCursorCol, wide ? 12 : 11) << c.bytes;
  }
}

// The hand-written decoder against ICU's strict conversion, for every sequence of one
// to three bytes: the same code unit, or 0 where ICU reports malformed input, in a
// wide cell where the code unit is wide.
TEST_F(TextOutputTest, Utf8DecodingAgreesWithIcuForAllShortSequences) {
  Session(TLangType::UTF8);
  uint8_t bytes[3];
  int mismatches = 0;
  const auto check = [&](int length) {
    char16_t converted[2] = {0, 0};
    int32_t convertedLength = 0;
    UErrorCode error = U_ZERO_ERROR;
    u_strFromUTF8(converted, 2, &convertedLength, reinterpret_cast<const char*>(bytes), length, &error);
    const char16_t want = U_FAILURE(error) ? 0 : converted[0];
    term().FCursorCol = 0;
    ASSERT_EQ(term().PutText(bytes, length), length);
    const int kind = IsWideChar(want) ? ckWideLeft : ckNarrow;
    if ((At(0, 0).ch.code != want || At(0, 0).ch.kind != kind) && ++mismatches < 10)
      ADD_FAILURE() << std::hex << int(bytes[0]) << " " << int(bytes[1]) << " " << int(bytes[2]);
  };
  for (int b0 = 0; b0 < 0xF0; ++b0) {
    bytes[0] = uint8_t(b0);
    const int length = Utf8SequenceLength(bytes[0]);
    for (int b1 = 0; b1 < (length > 1 ? 256 : 1); ++b1) {
      bytes[1] = uint8_t(b1);
      for (int b2 = 0; b2 < (length > 2 ? 256 : 1); ++b2) {
        bytes[2] = uint8_t(b2);
        check(length);
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST_F(TextOutputTest, IncompleteUtf8SequenceChangesNothing) {
  Session(TLangType::UTF8);
  term().FCursorCol = 80;  // would wrap first
  const uint8_t bytes[] = {0xE4, 0xB8};
  term().TakeDamage();
  EXPECT_EQ(term().PutText(bytes, 2), -1);
  EXPECT_EQ(term().FCursorCol, 80);
  EXPECT_EQ(term().FCursorRow, 0);
  EXPECT_EQ(At(0, 1).ch.code, u' ');
  const TerminalDamage damage = term().TakeDamage();
  EXPECT_FALSE(damage.caretMoved);
  EXPECT_EQ(damage.rows, 0u);
}

TEST_F(TextOutputTest, Big5PairIsAssembledInTheCells) {
  Session(TLangType::Big5);
  owner.logging = true;
  owner.logType = ltLogText;
  term().SetCursor(5, 2);
  term().FPen = {0, 0x17};
  EXPECT_EQ(Put("\xA4"), 1);
  EXPECT_EQ(At(5, 2).ch.kind, ckLeadPending);
  EXPECT_EQ(owner.loggedChars, u"") << "nothing is logged for a lone lead byte";
  Esc("[1;33m");  // a sequence that does not move the cursor may come in between
  EXPECT_EQ(Put("\xA4"), 1);
  EXPECT_EQ(At(5, 2), (ScreenCell{{ckWideLeft, 0xA4, 0xA4, 0x4E2D}, {0, 0x17}}));
  EXPECT_EQ(At(6, 2).ch.kind, ckWideRight);
  EXPECT_EQ(At(6, 2).ch.lead, 0) << "the trail byte is kept in the left cell only";
  EXPECT_EQ(At(6, 2).attr, (CellAttribute{cfBold, 0x13}));
  EXPECT_EQ(term().FCursorCol, 7);
  EXPECT_EQ(owner.loggedChars, u"\u4E2D");
  EXPECT_EQ(term().TakeDamage().rows, 1u << 2);
}

TEST_F(TextOutputTest, DoubleByteSessionsDecodeInTheirCodePage) {
  struct Case {
    TLangType lang;
    std::string bytes;
    char16_t code;
  } cases[] = {
      {TLangType::Big5, "\xA4\xA4", 0x4E2D},
      {TLangType::Big5, "\xB0\xEA", 0x570B},
      {TLangType::GB, "\xD6\xD0", 0x4E2D},
      {TLangType::GB, "\xB9\xFA", 0x56FD},
      {TLangType::GB, "\x41", u'A'},
      {TLangType::Big5UAO, "\xC6\xE7", 0x3041},  // ぁ: kana, which 950 lacks
      {TLangType::Big5UAO, "\x81\x40", 0x4E17},  // 丗 ...
      {TLangType::Big5, "\x81\x40", 0xEEB8},     // ... which 950 reads as private use
      {TLangType::Big5UAO, "\xA4\xA4", 0x4E2D},
  };
  for (const Case& c : cases) {
    Session(c.lang);
    term().SetCursor(0, 0);
    Put(c.bytes);
    EXPECT_EQ(At(0, 0).ch.code, c.code) << c.bytes;
    EXPECT_EQ(term().FCursorCol, int(c.bytes.size()));
  }
}

TEST_F(TextOutputTest, JapaneseAndKoreanMarksChooseTheirCodePage) {
  struct Case {
    std::string mark;  // escape sequences before the pair
    std::string pair;
    char16_t code;
  } cases[] = {
      {"[93n", "\x82\xA0", 0x3042},
      {"[94n", "\xB0\xA1", 0xAC00},
      {"[40;30m[40;30m[40;30m", "\x82\xA0", 0x3042},
      {"[42;32m[42;32m[42;32m", "\xB0\xA1", 0xAC00},
  };
  int row = 0;
  for (const Case& c : cases) {
    term().FPen = {0, 7};
    term().FSgrRepeat = 0;
    Session(TLangType::Big5);
    term().SetCursor(0, ++row);
    for (size_t start = 0; start < c.mark.size();) {
      const size_t end = c.mark.find_first_of("mn", start) + 1;
      Esc(c.mark.substr(start, end - start));
      start = end;
    }
    Put(c.pair);
    EXPECT_EQ(At(0, row).ch.code, c.code) << c.mark;
  }
}

TEST_F(TextOutputTest, MarkOnTheCellUnderTheCursorAlsoCounts) {
  Session(TLangType::Big5);
  term().SetCursor(1, 0);
  At(2, 0).attr.flags = cfJapanese;  // left where the trail byte lands by an earlier write
  Put("\x82\xA0");
  EXPECT_EQ(At(1, 0).ch.code, 0x3042);
}

TEST_F(TextOutputTest, ChineseTransShowsTheOtherScript) {
  struct Case {
    TLangType lang;
    std::string pair;
    char16_t code;
  } cases[] = {
      {TLangType::Big5, "\xB0\xEA", 0x56FD},  // 國 shown as 国
      {TLangType::GB, "\xB9\xFA", 0x570B},    // 国 shown as 國
      {TLangType::Big5, "\xA4\xA4", 0x4E2D},  // the same in both
      {TLangType::Big5UAO, "\xB0\xEA", 0x56FD},
      {TLangType::Big5UAO, "\xC6\xE7", 0x3041},  // UAO kana reach GB through UTF-16
  };
  term().ChineseTrans = true;
  for (const Case& c : cases) {
    Session(c.lang);
    term().SetCursor(0, 0);
    Put(c.pair);
    EXPECT_EQ(At(0, 0).ch.code, c.code);
    EXPECT_EQ(At(0, 0).ch.lead, uint8_t(c.pair[0])) << "the received bytes are kept";
    EXPECT_EQ(At(0, 0).ch.trail, uint8_t(c.pair[1]));
  }
}

TEST_F(TextOutputTest, LeadByteInColumn79IsCutOffByTheWrap) {
  Session(TLangType::Big5);
  term().SetCursor(79, 5);
  Put("\xA4\x41");
  EXPECT_EQ(At(79, 5).ch.kind, ckLeadPending);
  EXPECT_EQ(At(0, 6), (ScreenCell{{ckNarrow, 0x41, 0, u'A'}, {0, 7}}));
  term().SetCursor(79, 7);
  Put("\xA4\xA4");
  EXPECT_EQ(At(79, 7).ch.kind, ckLeadPending);
  EXPECT_EQ(At(0, 8).ch.kind, ckLeadPending) << "the trail byte starts a character of its own";
}

TEST_F(TextOutputTest, WrapAtTheBottomScrollsTheScreen) {
  Session(TLangType::UTF8);
  term().SetCursor(79, 23);
  Put("xy");
  EXPECT_EQ(term().FOrigin, 1);
  EXPECT_EQ(At(79, 22).ch.code, u'x');
  EXPECT_EQ(At(0, 23).ch.code, u'y');
  EXPECT_EQ(term().FCursorCol, 1);
  EXPECT_EQ(term().FCursorRow, 23);
}

TEST_F(TextOutputTest, WithoutAutoWrapTextRunsToColumn319AndThenIsDiscarded) {
  for (TLangType lang : {TLangType::UTF8, TLangType::Big5}) {
    Session(lang);
    term().AutoWrap = false;
    term().SetCursor(0, 1);
    Put(std::string(300, 'a'));
    EXPECT_EQ(term().FCursorCol, 300);
    Put(std::string(30, 'b'));
    EXPECT_EQ(term().FCursorCol, 320);
    EXPECT_EQ(RowCodes(1, 0, 320), std::u16string(300, u'a') + std::u16string(20, u'b') + u" ");
    EXPECT_EQ(term().FCursorRow, 1);
  }
}

TEST_F(TextOutputTest, WideCharacterInColumn319EndsInTheLastColumn) {
  Session(TLangType::UTF8);
  term().AutoWrap = false;
  term().FCursorCol = 319;
  Put("\xE4\xB8\xAD");
  EXPECT_EQ(At(319, 0).ch.kind, ckWideLeft);
  EXPECT_EQ(At(320, 0).ch.kind, ckWideRight);
  EXPECT_EQ(term().FCursorCol, 321);
  const uint8_t more[] = {0xE4, 0xB8, 0xAD};  // beyond the line: discarded whole, held while cut
  EXPECT_EQ(term().PutText(more, 2), -1);
  EXPECT_EQ(term().PutText(more, 3), 3);
  EXPECT_EQ(term().FCursorCol, 321);
}

TEST_F(TextOutputTest, TextIsLoggedOnlyWhenTheLogAsksForIt) {
  Session(TLangType::UTF8);
  owner.logging = true;
  owner.logType = kAllLogTypes & ~ltLogText;
  Put("ab");
  EXPECT_EQ(owner.loggedChars, u"");
  owner.logType = ltLogText;
  Put("c\xE4\xB8\xAD\x80");
  EXPECT_EQ(owner.loggedChars, std::u16string(u"c\u4E2D") + char16_t(0));
}

}  // namespace
}  // namespace quill::test
