// The selection as ANSI text for a BBS editor (Copy with Colours).
#include "export/ansi_screen.h"

#include <gtest/gtest.h>

#include "../terminal/terminal_fixture.h"

namespace quill::test {
namespace {

class SelectionAnsiTest : public TerminalTest {
 protected:
  void Sgr(std::string_view params) { Esc("[" + std::string(params) + "m"); }
};

TEST_F(SelectionAnsiTest, WritesColourChangesWithTheEditorsEscapeKey) {
  // Row 0: "ab" red on blue, 中 bold, then plain text; row 1: reverse "xy".
  Sgr("31;44");
  Put("ab");
  Sgr("1");
  Put("\xa4\xa4");
  Sgr("0");
  Put("cd");
  term().SetCursor(0, 1);
  Sgr("7");
  Put("xy");
  Sgr("0");
  // Row 2: 中 whose right half a plain blank overwrote, the last thing on its row.
  term().SetCursor(0, 2);
  Put("\xa4\xa4");
  term().SetCursor(1, 2);
  Put(" ");
  const struct {
    Selection sel;
    char16_t escape;
    std::u16string text;
  } cases[] = {
      {{true, 0, 0, 5, 1}, u'\x15',
       u"\x15[31;44mab\x15[1m中\x15[0mcd\r\n\x15[7mxy\x15[0m"},
      {{true, 1, 0, 2, 0}, u'\x1b', u"\x1b[31;44mb\x1b[1m \x1b[0m"},  // half of 中 alone is a blank
      {{true, 4, 1, 9, 1}, u'\x15', u""},                               // default blanks only
      {{false, 0, 0, 5, 1}, u'\x15', u""},
      {{true, 0, 2, 9, 2}, u'\x15', u"中"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sel.FSelLeft << "," << c.sel.FSelTop << " " << int(c.escape));
    EXPECT_EQ(SelectionAnsi(term(), c.sel, c.escape), c.text);
  }
}

}  // namespace
}  // namespace quill::test
