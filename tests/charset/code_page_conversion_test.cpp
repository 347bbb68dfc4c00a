#include <gtest/gtest.h>

#include <string>

#include "charset/charset.h"
#include "charset_test_util.h"

namespace quill {
namespace {

using test::Bytes;

struct KnownCharacter {
  uint32_t codePage;
  const char* bytes;
  char16_t unit;
};

// A few characters of each code page, both ways.
const KnownCharacter kKnownCharacters[] = {
    {950, "A4 A4", u'\u4E2D'},  // 中
    {950, "B0 EA", u'\u570B'},  // 國
    {950, "A1 40", u'\u3000'},  // ideographic space
    {950, "AB E1", u'\u5F8C'},  // 後
    {936, "D6 D0", u'\u4E2D'},  // 中
    {936, "B9 FA", u'\u56FD'},  // 国
    {936, "80", u'\u20AC'},     // euro sign, single byte in 936
    {932, "82 A0", u'\u3042'},  // あ
    {932, "93 FA", u'\u65E5'},  // 日
    {932, "B1", u'\uFF71'},     // halfwidth katakana ｱ
    {949, "B0 A1", u'\uAC00'},  // 가
    {949, "C7 D1", u'\uD55C'},  // 한
    {kCodePageBig5UAO, "A4 A4", u'\u4E2D'},  // 中, as in 950
    {kCodePageBig5UAO, "C6 E7", u'\u3041'},  // ぁ, Japanese kana beyond 950
    {kCodePageBig5UAO, "81 40", u'\u4E17'},  // 丗, in 950's user-defined area
    {kCodePageBig5UAO, "FF", u'\uF8F8'},     // a single byte, as in 950
};

TEST(CodePageConversion, KnownCharactersBothWays) {
  for (const KnownCharacter& known : kKnownCharacters) {
    SCOPED_TRACE(std::to_string(known.codePage) + " " + known.bytes);
    const std::string bytes = Bytes(known.bytes);
    EXPECT_EQ(CodePageToWide(bytes, known.codePage), std::u16string(1, known.unit));
    EXPECT_EQ(WideToCodePage(&known.unit, 1, known.codePage), bytes);
  }
}

TEST(CodePageConversion, AsciiUnchangedAndEmptyStaysEmpty) {
  const std::string ascii = "Hello, BBS! ~{}[]\\ 0123 \x1b[1m";
  const std::u16string wide(ascii.begin(), ascii.end());
  for (uint32_t codePage : {950u, 936u, 932u, 949u, kCodePageBig5UAO}) {
    SCOPED_TRACE(codePage);
    EXPECT_EQ(CodePageToWide(ascii, codePage), wide);
    EXPECT_EQ(WideToCodePage(wide.data(), static_cast<int>(wide.size()), codePage), ascii);
    EXPECT_EQ(CodePageToWide("", codePage), u"");
    EXPECT_EQ(WideToCodePage(u"", 0, codePage), "");
    EXPECT_EQ(WideToCodePage(nullptr, 0, codePage), "");
  }
}

TEST(CodePageConversion, ZeroByteCutsTheInput) {
  using namespace std::string_view_literals;
  EXPECT_EQ(CodePageToWide("\xA4\xA4" "a\0\xB0\xEA" "b"sv, 950), u"\u4E2Da");
  EXPECT_EQ(CodePageToWide("\0abc"sv, 936), u"");
  EXPECT_EQ(CodePageToWide("\xC6\xE7" "a\0\xB0\xEA"sv, kCodePageBig5UAO), u"\u3041a");
}

TEST(CodePageConversion, CountedWideTextKeepsItsZeroUnits) {
  // The source length is given, so an embedded zero is converted like any character.
  const char16_t text[] = {u'a', u'\0', u'b'};
  EXPECT_EQ(WideToCodePage(text, 3, 950), std::string("a\0b", 3));
  EXPECT_EQ(WideToCodePage(text, 3, kCodePageBig5UAO), std::string("a\0b", 3));
}

TEST(CodePageConversion, UnrepresentableCharactersBecomeQuestionMarks) {
  // 가 and 国 are not in Big5; a lone surrogate is no character at all.
  EXPECT_EQ(WideToCodePage(u"\uAC00x\u56FD", 3, 950), "?x?");
  const char16_t loneSurrogate[] = {0xD800, u'x'};
  EXPECT_EQ(WideToCodePage(loneSurrogate, 2, 936), "?x");
  // ICU's own substitute for Shift JIS is FC FC; Windows and this layer write '?'.
  EXPECT_EQ(WideToCodePage(u"\u4E2D\uAC00", 2, 932), Bytes("92 86 3F"));
  EXPECT_EQ(WideToCodePage(u"\u3042", 1, 949), Bytes("AA A2"));
  EXPECT_EQ(WideToCodePage(u"\u0E01", 1, 949), "?");
  // Big5-UAO has 国 (83 F6) but not 가; a character beyond U+FFFF is one '?', as in 950.
  EXPECT_EQ(WideToCodePage(u"\uAC00x\u56FD", 3, kCodePageBig5UAO), Bytes("3F 78 83 F6"));
  EXPECT_EQ(WideToCodePage(u"\U00020000x", 3, kCodePageBig5UAO), "?x");
  EXPECT_EQ(WideToCodePage(loneSurrogate, 2, kCodePageBig5UAO), "?x");
}

TEST(CodePageConversion, NegativeCountGivesNothing) {
  EXPECT_EQ(WideToCodePage(u"abc", -1, 950), "");
}

TEST(CodePageConversion, UnservedCodePageGivesEmptyResult) {
  // As a failing platform conversion would: nothing, not a guess.
  EXPECT_EQ(CodePageToWide("abc", 1252), u"");
  EXPECT_EQ(WideToCodePage(u"abc", 3, 65001), "");
}

struct InvalidInput {
  uint32_t codePage;
  const char* bytes;
  std::u16string expected;
};

// What ICU's Windows tables give for bytes that are no character: U+FFFD per bad
// sequence in the Chinese and Korean tables, U+001A in Shift JIS; a trail byte that is
// itself a character (ASCII) is not swallowed by a bad lead byte; some bytes Windows
// leaves undefined decode to private-use characters, as Windows does.
const InvalidInput kInvalidInputs[] = {
    {950, "A4", u"\uFFFD"},             // lead byte cut off at the end
    {950, "A4 20", u"\uFFFD "},         // lead byte followed by ASCII
    {950, "82 A0", u"\uFFFD"},          // unassigned pair: one substitute for both bytes
    {950, "81 7F", u"\uFFFD\u007F"},    // invalid trail byte
    {950, "A0", u"\uFFFD"},
    {950, "80", u"\u0080"},
    {950, "FF", u"\uF8F8"},
    {936, "A4", u"\uFFFD"},
    {936, "81 30", u"\uFFFD0"},
    {936, "FF", u"\uF8F5"},
    {932, "80", u"\u001A"},
    {932, "A0", u"\u001A"},
    {932, "81 7F", u"\u001A\u001A"},
    {932, "FE FE", u"\u001A\u001A"},
    {949, "A4", u"\uFFFD"},
    {949, "FF", u"\uF8F7"},
    // Big5-UAO: every pair of the grid is a character; anything else reads as in 950.
    {kCodePageBig5UAO, "A4", u"\uFFFD"},
    {kCodePageBig5UAO, "A4 20", u"\uFFFD "},
    {kCodePageBig5UAO, "81 7F", u"\uFFFD\u007F"},
    {kCodePageBig5UAO, "80 A4 A4", u"\u0080\u4E2D"},
};

TEST(CodePageConversion, InvalidBytesGiveIcuSubstitutes) {
  for (const InvalidInput& input : kInvalidInputs) {
    SCOPED_TRACE(std::to_string(input.codePage) + " " + input.bytes);
    EXPECT_EQ(CodePageToWide(Bytes(input.bytes), input.codePage), input.expected);
  }
}

}  // namespace
}  // namespace quill
