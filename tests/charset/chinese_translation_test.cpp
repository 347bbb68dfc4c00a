#include <gtest/gtest.h>

#include <string>

#include "charset/charset.h"
#include "charset_test_util.h"

namespace quill {
namespace {

using test::Bytes;

struct TranslationPair {
  const char* gb;
  const char* big5;
  const char* what;
};

// Pairs that translate into each other in both directions.
const TranslationPair kPairs[] = {
    {"B9 FA", "B0 EA", "国 / 國"},
    {"D6 D0", "A4 A4", "中, the same in both scripts"},
    {"BA F3", "AB E1", "后 / 後"},
    {"CC A8 CD E5", "BB 4F C6 57", "台湾 / 臺灣"},
    {"B9 FA 61 31", "B0 EA 61 31", "with ASCII after it"},
};

TEST(ChineseTranslation, PairsTranslateBothWays) {
  for (const TranslationPair& pair : kPairs) {
    SCOPED_TRACE(pair.what);
    EXPECT_EQ(GBToBig5(Bytes(pair.gb)), Bytes(pair.big5));
    EXPECT_EQ(Big5ToGB(Bytes(pair.big5)), Bytes(pair.gb));
  }
}

TEST(ChineseTranslation, AsciiUnchangedAndEmptyStaysEmpty) {
  const std::string ascii = "login: guest\r\n\x1b[0m ~!@#$%^&*()";
  EXPECT_EQ(GBToBig5(ascii), ascii);
  EXPECT_EQ(Big5ToGB(ascii), ascii);
  EXPECT_EQ(GBToBig5(""), "");
  EXPECT_EQ(Big5ToGB(""), "");
}

TEST(ChineseTranslation, ZeroByteCutsTheInput) {
  using namespace std::string_view_literals;
  EXPECT_EQ(GBToBig5("\xB9\xFA\0\xB9\xFA"sv), Bytes("B0 EA"));
  EXPECT_EQ(Big5ToGB("\xB0\xEA\0\xB0\xEA"sv), Bytes("B9 FA"));
  EXPECT_EQ(Big5ToGB("\0\xB0\xEA"sv), "");
}

TEST(ChineseTranslation, CharactersAreMappedOneByOne) {
  // A phrase dictionary would give 頭髮 for 头发 ("hair"); one character at a time,
  // 发 takes its first traditional form 發.
  EXPECT_EQ(GBToBig5(Bytes("CD B7 B7 A2")), Bytes("C0 59 B5 6F"));
  // Both 髮 and 發 become 发.
  EXPECT_EQ(Big5ToGB(Bytes("BE 76 B5 6F")), Bytes("B7 A2 B7 A2"));
}

TEST(ChineseTranslation, CharactersTheTargetLacksBecomeQuestionMarks) {
  // Hiragana ぁ and pinyin ā are in GB but not in Big5.
  EXPECT_EQ(GBToBig5(Bytes("A4 A1 41 A8 A1")), "?A?");
  // Bytes that are no Big5 character decode to U+FFFD, which GB cannot hold.
  EXPECT_EQ(Big5ToGB(Bytes("A4 20")), "? ");
}

TEST(ChineseTranslation, BigFiveUaoKeepsWhatPlainBig5Lacks) {
  // Through UTF-16 with the UAO tables: ぁ and ā survive both ways; 国 maps to 國 first.
  EXPECT_EQ(GBToBig5(Bytes("A4 A1 41 A8 A1 B9 FA"), kCodePageBig5UAO), Bytes("C6 E7 41 A0 B0 B0 EA"));
  EXPECT_EQ(Big5ToGB(Bytes("C6 E7 41 A0 B0 B0 EA"), kCodePageBig5UAO), Bytes("A4 A1 41 A8 A1 B9 FA"));
  // 丗 (UAO 81 40) is in GB (81 46) and has no other script form.
  EXPECT_EQ(Big5ToGB(Bytes("81 40"), kCodePageBig5UAO), Bytes("81 46"));
  EXPECT_EQ(Big5ToGB(Bytes("81 40")), "?");
}

}  // namespace
}  // namespace quill
