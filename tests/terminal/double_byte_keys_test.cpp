// Double-byte cursor keys on a screen of ASCII and Chinese, the cursor also at the edges.
#include "terminal/double_byte_keys.h"

#include "terminal_fixture.h"

namespace quill::test {
namespace {

constexpr CursorKey kLeft = CursorKey::Left, kRight = CursorKey::Right, kBack = CursorKey::Backspace,
                    kDelete = CursorKey::Delete;

const char* SequenceOf(CursorKey key) {
  switch (key) {
    case CursorKey::Left: return "\x1B[D";
    case CursorKey::Right: return "\x1B[C";
    case CursorKey::Backspace: return "\b";
    case CursorKey::Delete: return "\x7F";
  }
  return "";
}

class DoubleByteKeysTest : public TerminalTest {
 protected:
  // Row 0: "a中b文" (columns 0, 1-2, 3, 4-5), then a lead byte waiting in column 7.
  // Row 1: 中 in columns 78-79, past the wrap column: auto wrap is off.
  void FillScreen(TLangType lang) {
    const bool utf8 = lang == TLangType::UTF8;
    const bool gb = lang == TLangType::GB;
    const std::string zhong = utf8 ? "\xE4\xB8\xAD" : gb ? "\xD6\xD0" : "\xA4\xA4";
    const std::string wen = utf8 ? "\xE6\x96\x87" : gb ? "\xCE\xC4" : "\xA4\xE5";
    term().LangType = lang;
    term().AutoWrap = false;
    term().SetCursor(0, 0);
    Put("a" + zhong + "b" + wen + " ");
    if (!utf8) Put("\xA4");
    term().SetCursor(78, 1);
    Put(zhong);
  }

  int Count(CursorKey key, int col, int row) {
    term().FCursorCol = col;
    term().FCursorRow = row;
    const std::string sequence = SequenceOf(key);
    const std::string bytes = DoubleByteKeyBytes(term(), key, sequence);
    if (bytes == sequence) return 1;
    return bytes == sequence + sequence ? 2 : -1;
  }
};

struct KeyCase {
  CursorKey key;
  int col, row;
  int times;
  const char* what;
};

const KeyCase kCases[] = {
    {kLeft, 3, 0, 2, "left over 中"},
    {kBack, 3, 0, 2, "delete 中 behind the cursor"},
    {kRight, 3, 0, 1, "right over b"},
    {kDelete, 3, 0, 1, "delete b"},
    {kRight, 1, 0, 2, "right over 中"},
    {kDelete, 1, 0, 2, "delete 中 under the cursor"},
    {kLeft, 1, 0, 1, "left over a"},
    {kBack, 1, 0, 1, "delete a"},
    {kLeft, 2, 0, 1, "cursor on a right half: left meets the left half"},
    {kRight, 2, 0, 1, "cursor on a right half"},
    {kLeft, 6, 0, 2, "left over 文"},
    {kLeft, 0, 0, 1, "first column"},
    {kBack, 0, 0, 1, "first column"},
    {kRight, 7, 0, 1, "a lead byte still waiting is no character yet"},
    {kLeft, 8, 0, 1, "nor is it one on the left"},
    {kLeft, 80, 1, 2, "past the last visible column"},
    {kRight, 78, 1, 2, "character in the last visible columns"},
    {kRight, 79, 1, 1, "last visible column, on a right half"},
    {kRight, 80, 1, 1, "past the last visible column"},
    {kRight, Terminal::LineCells - 1, 1, 1, "last cell of the line"},
    {kDelete, Terminal::LineCells - 1, 1, 1, "last cell of the line"},
    {kLeft, Terminal::LineCells - 1, 1, 1, "last cell of the line"},
    {kRight, 1000, 1, 1, "cursor moved far right"},
    {kLeft, 1000, 1, 1, "cursor moved far right"},
};

TEST_F(DoubleByteKeysTest, DoubleByteSessionsSendTwiceOverWideCharacters) {
  for (TLangType lang : {TLangType::Big5, TLangType::Big5UAO, TLangType::GB}) {
    FillScreen(lang);
    for (const KeyCase& c : kCases)
      EXPECT_EQ(Count(c.key, c.col, c.row), c.times) << int(lang) << ": " << c.what << " (column " << c.col << ")";
  }
}

TEST_F(DoubleByteKeysTest, Utf8SessionsAlwaysSendOnce) {
  FillScreen(TLangType::UTF8);
  ASSERT_EQ(At(1, 0).ch.kind, ckWideLeft) << "the same screen, in UTF-8";
  for (const KeyCase& c : kCases) EXPECT_EQ(Count(c.key, c.col, c.row), 1) << c.what;
}

TEST_F(DoubleByteKeysTest, CursorOffTheScreenSendsOnce) {
  FillScreen(TLangType::Big5);
  EXPECT_EQ(Count(kLeft, 3, -1), 1);
  EXPECT_EQ(Count(kLeft, 3, term().FRows), 1);
}

}  // namespace
}  // namespace quill::test
