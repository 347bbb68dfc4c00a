// The Big5-UAO tables: what the generated source holds, and, when the package's text
// files are at hand (QM_UAO_TABLES=DIR, see scripts/gen-uao-tables.py --keep), that it
// holds exactly what they say.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "charset/charset.h"
#include "charset/uao_conversion.h"
#include "charset_test_util.h"

namespace quill {
namespace {

using test::Bytes;

std::string Encoded(char16_t ch) { return WideToCodePage(&ch, 1, kCodePageBig5UAO); }

TEST(Big5Uao, SeveralCharactersMayShareOneCode) {
  // 82 43 and B8 AF both decode to 葛; encoding picks B8 AF.
  EXPECT_EQ(DecodeDoubleByte(kCodePageBig5UAO, 0x82, 0x43), u'\u845B');
  EXPECT_EQ(DecodeDoubleByte(kCodePageBig5UAO, 0xB8, 0xAF), u'\u845B');
  EXPECT_EQ(Encoded(u'\u845B'), Bytes("B8 AF"));
}

TEST(Big5Uao, DecodesWhere950HasOnlyPrivateUseOrNothing) {
  // 950 reads its user-defined area as private-use characters and lacks kana.
  EXPECT_EQ(DecodeDoubleByte(950, 0x81, 0x40), u'\uEEB8');
  EXPECT_EQ(DecodeDoubleByte(kCodePageBig5UAO, 0x81, 0x40), u'\u4E17');
  EXPECT_EQ(DecodeDoubleByte(kCodePageBig5UAO, 0xC6, 0xE7), u'\u3041');
  EXPECT_EQ(DecodeSingleByte(kCodePageBig5UAO, 'A'), u'A');
  // Off the grid the pair reads as its lead alone, then its trail.
  EXPECT_EQ(DecodeDoubleByte(kCodePageBig5UAO, 0xA4, 0x20), u'\uFFFD');
}

TEST(Big5Uao, CharactersUaoLacksGoThrough950) {
  EXPECT_EQ(charset::UaoEncodeChar(u'\u00A7'), 0xA1B1);  // §, first of a run
  EXPECT_EQ(charset::UaoEncodeChar(u'\u0080'), 0);
  EXPECT_EQ(charset::UaoEncodeChar(u'\uFFFF'), 0);
  EXPECT_EQ(Encoded(u'\u0080'), "\x80");  // as 950 writes it
  EXPECT_EQ(Encoded(u'\uAC00'), "?");     // in neither table
}

struct TableLine {
  uint32_t big5;
  char16_t unicode;
};

std::vector<TableLine> ReadTable(const std::string& path) {
  std::ifstream file(path);
  EXPECT_TRUE(file) << "cannot read " << path;
  std::vector<TableLine> lines;
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string big5, unicode;
    fields >> big5 >> unicode;
    lines.push_back({uint32_t(std::stoul(big5, nullptr, 16)), char16_t(std::stoul(unicode, nullptr, 16))});
  }
  return lines;
}

std::string Big5Bytes(uint32_t code) {
  std::string bytes;
  if (code > 0xFF) bytes += char(code >> 8);
  bytes += char(code & 0xFF);
  return bytes;
}

TEST(Big5Uao, TablesHoldWhatThePackageFilesSay) {
  const char* dir = std::getenv("QM_UAO_TABLES");
  if (dir == nullptr) GTEST_SKIP() << "QM_UAO_TABLES is not set: run scripts/gen-uao-tables.py --keep DIR, then set it to DIR";
  const std::vector<TableLine> decode = ReadTable(std::string(dir) + "/uao250-b2u.txt");
  EXPECT_EQ(decode.size(), 19782u);
  int mismatches = 0;
  for (const TableLine& entry : decode) {
    const std::string pair = Big5Bytes(entry.big5);
    const char16_t fast = DecodeDoubleByte(kCodePageBig5UAO, uint8_t(pair[0]), uint8_t(pair[1]));
    if (fast != entry.unicode || CodePageToWide(pair, kCodePageBig5UAO) != std::u16string(1, entry.unicode)) {
      ADD_FAILURE() << std::hex << "decode " << entry.big5 << ": " << int(fast) << ", wanted " << int(entry.unicode);
      if (++mismatches > 5) return;
    }
  }
  const std::vector<TableLine> encode = ReadTable(std::string(dir) + "/uao250-u2b.txt");
  EXPECT_EQ(encode.size(), 65407u);
  constexpr uint32_t kUnmapped = 0xFFFD;
  for (const TableLine& entry : encode) {
    const uint16_t code = charset::UaoEncodeChar(entry.unicode);
    const bool surrogate = entry.unicode >= 0xD800 && entry.unicode <= 0xDFFF;
    const bool ok = entry.big5 == kUnmapped ? code == 0
                                            : code == entry.big5 && (surrogate || Encoded(entry.unicode) == Big5Bytes(code));
    if (!ok) {
      ADD_FAILURE() << std::hex << "encode " << int(entry.unicode) << ": " << code << ", wanted " << entry.big5;
      if (++mismatches > 5) return;
    }
  }
}

}  // namespace
}  // namespace quill
