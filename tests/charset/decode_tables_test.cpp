#include <gtest/gtest.h>
#include <unicode/ucnv.h>

#include <string>
#include <thread>
#include <vector>

#include "charset/charset.h"
#include "charset/icu_converters.h"

namespace quill {
namespace {

// First UTF-16 unit ICU gives for the bytes, asked directly, or 0 for nothing.
class DirectIcu {
 public:
  explicit DirectIcu(const char* icuName) {
    UErrorCode status = U_ZERO_ERROR;
    converter_ = ucnv_open(icuName, &status);
    EXPECT_TRUE(U_SUCCESS(status)) << icuName;
  }
  ~DirectIcu() { ucnv_close(converter_); }
  DirectIcu(const DirectIcu&) = delete;
  DirectIcu& operator=(const DirectIcu&) = delete;

  char16_t FirstUnit(const char* bytes, int32_t length) {
    UChar out[8];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = ucnv_toUChars(converter_, out, 8, bytes, length, &status);
    EXPECT_TRUE(U_SUCCESS(status));
    return n > 0 ? out[0] : u'\0';
  }

 private:
  UConverter* converter_ = nullptr;
};

char16_t StringRoutineFirstUnit(const char* bytes, size_t length, uint32_t codePage) {
  const std::u16string wide = CodePageToWide(std::string_view(bytes, length), codePage);
  return wide.empty() ? u'\0' : wide[0];
}

TEST(DecodeTables, FirstUseFromManyThreadsBuildsOneTable) {
  // First in this file, and no other file decodes through the tables, so every thread
  // races to build the 949 table.
  std::vector<char16_t> seen(4);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < seen.size(); ++i) {
    threads.emplace_back([&seen, i] { seen[i] = DecodeDoubleByte(949, 0xC7, 0xD1); });
  }
  for (std::thread& thread : threads) thread.join();
  for (char16_t unit : seen) EXPECT_EQ(unit, u'\uD55C');
}

TEST(DecodeTables, EverySingleByteOfEveryCodePageAgrees) {
  for (const charset::CodePage& page : charset::kCodePages) {
    SCOPED_TRACE(page.icuName);
    DirectIcu icu(page.icuName);
    int mismatches = 0;
    for (int b = 1; b < 256; ++b) {
      const char byte = static_cast<char>(b);
      const char16_t fast = DecodeSingleByte(page.number, static_cast<uint8_t>(b));
      if (fast != StringRoutineFirstUnit(&byte, 1, page.number) || fast != icu.FirstUnit(&byte, 1)) {
        ADD_FAILURE() << "byte " << b << " fast path " << int(fast);
        if (++mismatches > 5) return;
      }
    }
    EXPECT_EQ(DecodeSingleByte(page.number, 0), u'\0');
  }
}

TEST(DecodeTables, EveryDoubleBytePairOf950And936Agrees) {
  for (uint32_t codePage : {950u, 936u}) {
    const charset::CodePage& page = charset::kCodePages[charset::CodePageIndex(codePage)];
    SCOPED_TRACE(page.icuName);
    DirectIcu icu(page.icuName);
    int mismatches = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
      for (int trail = 0x40; trail <= 0xFE; ++trail) {
        const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        const char16_t fast = DecodeDoubleByte(codePage, static_cast<uint8_t>(lead), static_cast<uint8_t>(trail));
        const char16_t string = StringRoutineFirstUnit(pair, 2, codePage);
        const char16_t direct = icu.FirstUnit(pair, 2);
        if (fast != string || fast != direct) {
          ADD_FAILURE() << std::hex << "pair " << lead << " " << trail << ": fast " << int(fast) << ", string "
                        << int(string) << ", ICU " << int(direct);
          if (++mismatches > 5) return;
        }
      }
    }
  }
}

TEST(DecodeTables, ZeroBytesFollowTheStringRoutine) {
  // A zero trail cuts the pair to its lead; a zero lead leaves nothing.
  EXPECT_EQ(DecodeDoubleByte(950, 0x41, 0x00), u'A');
  EXPECT_EQ(DecodeDoubleByte(950, 0xA4, 0x00), u'\uFFFD');
  EXPECT_EQ(DecodeDoubleByte(936, 0x00, 0xA4), u'\0');
  // An ASCII lead is a character of its own; the trail does not matter.
  EXPECT_EQ(DecodeDoubleByte(936, 'x', 0xA4), u'x');
}

TEST(DecodeTables, KnownCharactersOfEveryCodePage) {
  EXPECT_EQ(DecodeDoubleByte(950, 0xA4, 0xA4), u'\u4E2D');
  EXPECT_EQ(DecodeDoubleByte(936, 0xB9, 0xFA), u'\u56FD');
  EXPECT_EQ(DecodeDoubleByte(932, 0x82, 0xA0), u'\u3042');
  EXPECT_EQ(DecodeDoubleByte(949, 0xB0, 0xA1), u'\uAC00');
  EXPECT_EQ(DecodeSingleByte(936, 0x80), u'\u20AC');
}

// Text output writes printable ASCII straight into unmarked Big5 and GB cells.
TEST(DecodeTables, PrintableAsciiIsItselfInBig5AndGB) {
  for (uint32_t codePage : {950u, 936u}) {
    for (int b = 0x20; b < 0x7F; ++b) EXPECT_EQ(DecodeSingleByte(codePage, uint8_t(b)), char16_t(b)) << codePage << " " << b;
  }
}

TEST(DecodeTables, UnservedCodePageGivesZero) {
  EXPECT_EQ(DecodeSingleByte(1252, 'A'), u'\0');
  EXPECT_EQ(DecodeDoubleByte(65001, 0xA4, 0xA4), u'\0');
}

}  // namespace
}  // namespace quill
