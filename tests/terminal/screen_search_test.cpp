// Finding text over the scroll-back and the live screen, and stepping through matches.
#include "terminal/screen_search.h"

#include <gtest/gtest.h>

#include <string>

#include "terminal_fixture.h"

namespace quill::test {
namespace {

class ScreenSearchTest : public TerminalTest {
 protected:
  // Writes `lines` host lines; line n reads "line NNN" (UTF-8), with CJK on every fifth
  // and "Quillmere" on lines 3 and 90.
  void WriteLines(int lines) {
    term().LangType = TLangType::UTF8;
    for (int n = 0; n < lines; ++n) {
      if (n > 0) {
        term().FCursorCol = 0;
        term().CursorDown();
      }
      std::string text = "line " + std::to_string(100 + n);
      if (n % 5 == 0) text += " 中文測試abc";
      if (n == 3 || n == 90) text += " Quillmere";
      Put(text);
    }
  }

  // The line a match is on, counted from the oldest kept one.
  int LineOf(const TextMatch& match) {
    const std::vector<int> lines = ShowableLines(term());
    return int(std::find(lines.begin(), lines.end(), match.ringLine) - lines.begin());
  }
};

TEST_F(ScreenSearchTest, FindsAcrossScrollBackAndScreenAsCharacters) {
  WriteLines(120);  // the ring has wrapped: 73 kept lines and the screen, lines 23..119
  ASSERT_EQ(ShowableLines(term()).size(), 97u);
  struct Case {
    std::u16string needle;
    int count;
    int firstLine;  // of the first (oldest) match, in the kept lines' numbering
    int col;
    int cells;
  };
  const Case cases[] = {
      {u"LINE 123", 1, 0, 0, 8},             // the oldest kept line, any case
      {u"line 122", 0, 0, 0, 0},             // scrolled out of the ring
      {u"文測", 19, 2, 11, 4},               // double-width: two characters, four cells
      {u"試ABC", 19, 2, 15, 5},              // across the end of the CJK into Latin
      {u"QUILLMERE", 1, 67, 21, 9},          // line 90, in the scroll-back
      {u"測試abd", 0, 0, 0, 0},
      {u"", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.needle.begin(), c.needle.end()));
    const std::vector<TextMatch> found = FindText(term(), c.needle);
    ASSERT_EQ(int(found.size()), c.count);
    if (c.count == 0) continue;
    EXPECT_EQ(LineOf(found[0]), c.firstLine);
    EXPECT_EQ(found[0].col, c.col);
    EXPECT_EQ(found[0].cells, c.cells);
    for (size_t k = 1; k < found.size(); ++k) EXPECT_LT(LineOf(found[k - 1]), LineOf(found[k]));
  }
}

TEST_F(ScreenSearchTest, MatchesTheTranslatedTextAsShown) {
  // The cells hold the characters the screen shows: a Big5 pair shown translated to
  // its simplified form is found by that form only.
  term().ChineseTrans = true;
  Put("\xb0\xea\xa4\xa4");  // 國中 in Big5, shown as 国中
  EXPECT_EQ(FindText(term(), u"国中").size(), 1u);
  EXPECT_TRUE(FindText(term(), u"國中").empty());
}

TEST_F(ScreenSearchTest, CursorStartsAtTheNewestAndWrapsBothWays) {
  MatchCursor cursor;
  cursor.Step(true);  // nothing to step over
  EXPECT_EQ(cursor.Current(), -1);
  EXPECT_EQ(cursor.Ordinal(), 0);
  cursor.Reset(std::vector<TextMatch>(3));
  // Enter (older) from the newest, then Shift+Enter (newer), round both ends.
  const struct {
    bool older;
    int current;
  } steps[] = {{true, 1}, {true, 0}, {true, 2}, {false, 0}, {false, 1}, {false, 2}, {false, 0}};
  EXPECT_EQ(cursor.Current(), 2);
  EXPECT_EQ(cursor.Ordinal(), 1);
  for (const auto& step : steps) {
    cursor.Step(step.older);
    EXPECT_EQ(cursor.Current(), step.current);
    EXPECT_EQ(cursor.Ordinal(), 3 - step.current);
  }
}

TEST_F(ScreenSearchTest, ShowingAMatchScrollsTheWindowToIt) {
  WriteLines(120);
  ViewWindow& view = term().View();
  for (const std::u16string needle : {u"line 123", u"line 180", u"line 200", u"line 150", u"line 123"}) {
    const std::vector<TextMatch> found = FindText(term(), needle);
    ASSERT_EQ(found.size(), 1u);
    view.ShowRingLine(found[0].ringLine, 24);
    bool shown = false;
    for (int row = 0; row < 24; ++row) shown |= term().ViewRingIndex(row) == found[0].ringLine;
    EXPECT_TRUE(shown);
  }
  // Already shown: the window stays.
  const int origin = view.Origin();
  view.ShowRingLine(term().ViewRingIndex(5), 24);
  EXPECT_EQ(view.Origin(), origin);
}

}  // namespace
}  // namespace quill::test
