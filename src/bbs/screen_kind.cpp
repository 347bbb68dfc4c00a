#include "bbs/screen_kind.h"

#include <algorithm>
#include <string_view>

#include "bbs/cell_row.h"
#include "terminal/terminal.h"

namespace quill {

namespace {

// The columns a list's selection mark and number start in; further right is text.
constexpr int kListMarkCols = 20;
// A header that spans at least this many columns in one highlight.
constexpr int kHeaderCols = 60;

bool IsSpace(char16_t c) { return c == u' ' || c == u'\u3000'; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsMark(char16_t c) { return c == u'>' || c == u'●'; }
bool IsAsciiAlnum(char16_t c) { return IsDigit(c) || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

// The background a cell shows (reverse video swaps it with the foreground); 0 is the
// terminal's own.
int ShownBackground(CellAttribute a) {
  const int bg = (a.flags & cfReverse) ? (a.colour & 0x0f) : (a.colour >> 4);
  return bg | ((a.flags & cfBrightBackground) && !(a.flags & cfReverse) ? 8 : 0);
}

// A small reader over one row's text.
struct Cursor {
  std::u16string_view text;
  size_t at = 0;

  bool AtEnd() const { return at >= text.size(); }
  void SkipSpaces() {
    while (!AtEnd() && IsSpace(text[at])) ++at;
  }
  bool Take(std::u16string_view literal) {
    if (text.substr(at, literal.size()) != literal) return false;
    at += literal.size();
    return true;
  }
  bool TakeNumber() {
    const size_t from = at;
    while (!AtEnd() && IsDigit(text[at])) ++at;
    return at > from;
  }
};

// `第 a~b 行` after the reader's 目前顯示: or 顯示範圍: … (the latter when panned sideways).
bool ShownLines(std::u16string_view text) {
  const size_t label = text.find(u"目前顯示:");
  if (label == std::u16string_view::npos) return text.find(u"顯示範圍:") != std::u16string_view::npos;
  Cursor c{text, label + 5};
  c.SkipSpaces();
  if (!c.Take(u"第")) return false;
  c.SkipSpaces();
  if (!c.TakeNumber() || !c.Take(u"~") || !c.TakeNumber()) return false;
  c.SkipSpaces();
  return c.Take(u"行");
}

bool IsReaderStatus(std::u16string_view text) {
  Cursor c{text};
  c.SkipSpaces();
  if (!c.Take(u"瀏覽")) return false;
  c.SkipSpaces();
  if (c.Take(u"P.")) return c.TakeNumber() && text.find(u"結束") != std::u16string_view::npos;
  if (!c.Take(u"第")) return false;
  c.SkipSpaces();
  if (!c.TakeNumber()) return false;
  if (c.Take(u"/") && !c.TakeNumber()) return false;
  c.SkipSpaces();
  return c.Take(u"頁") && ShownLines(text.substr(c.at));
}

// Row 0 opens with a `【…】` title drawn on one background colour.
bool HasTitle(const CellRow& row) {
  if (row.text.empty() || row.text[0] != u'【') return false;
  const size_t close = row.text.find(u'】');
  if (close == std::u16string::npos) return false;
  const int bg = ShownBackground(row.attrs[0]);
  return bg != 0 && std::all_of(row.attrs.begin(), row.attrs.begin() + long(close) + 1,
                                [bg](CellAttribute a) { return ShownBackground(a) == bg; });
}

bool IsHeader(const CellRow& row) {
  if (row.attrs.empty()) return false;
  const int bg = ShownBackground(row.attrs[0]);
  for (size_t i = 0; i < row.text.size() && row.cols[i] < kHeaderCols; ++i)
    if (ShownBackground(row.attrs[i]) != bg) return false;
  return bg != 0;
}

bool NamesAuthor(std::u16string_view text) {
  const size_t at = text.find(u"作");
  if (at == std::u16string_view::npos) return false;
  Cursor c{text, at + 1};
  c.SkipSpaces();
  return c.Take(u"者");
}

enum class ItemForm : uint8_t { None, Menu, List };

struct Item {
  ItemForm form = ItemForm::None;
  bool marked = false;
  bool reverse = false;  // the item's first character is highlighted
};

// `[mark] (X)…` for a menu, `[mark] 123 …` or `[mark] ★ …` for a list.
Item ReadItem(const CellRow& row) {
  Item item;
  Cursor c{row.text};
  c.SkipSpaces();
  if (!c.AtEnd() && IsMark(row.text[c.at])) {
    item.marked = true;
    ++c.at;
    c.SkipSpaces();
  }
  if (c.AtEnd()) return item;
  const size_t start = c.at;
  item.reverse = ShownBackground(row.attrs[start]) != 0;
  const std::u16string_view rest = c.text.substr(start);
  if (rest.size() >= 3 && rest[0] == u'(' && IsAsciiAlnum(rest[1]) && rest[2] == u')') {
    item.form = ItemForm::Menu;
  } else if (row.cols[start] < kListMarkCols) {
    // The selection of an empty list ("> 沒有文章...") counts as its one item.
    const bool numbered = (c.Take(u"★") || c.TakeNumber()) && !c.AtEnd() && IsSpace(row.text[c.at]);
    if (numbered || item.marked) item.form = ItemForm::List;
  }
  return item;
}

// The menu or list on rows first to last (inclusive) with items of `form`, if one item
// is the selected one.
bool ReadItems(const std::vector<CellRow>& rows, int first, int last, ItemForm form, BrowseScreen& screen) {
  std::vector<int> marked, reversed;
  for (int r = first; r <= last; ++r) {
    const Item item = ReadItem(rows[size_t(r)]);
    if (item.form != form) continue;
    screen.itemRows.push_back(r);
    if (item.marked) marked.push_back(r);
    if (item.reverse) reversed.push_back(r);
  }
  if (marked.size() == 1)
    screen.cursorRow = marked[0];
  else if (marked.empty() && reversed.size() == 1)
    screen.cursorRow = reversed[0];
  if (screen.cursorRow >= 0) return true;
  screen.itemRows.clear();
  return false;
}

}  // namespace

bool BrowseScreen::IsItem(int row) const { return std::find(itemRows.begin(), itemRows.end(), row) != itemRows.end(); }

BrowseScreen RecogniseScreen(const Terminal& terminal) {
  std::vector<CellRow> rows;
  for (int r = 0; r < terminal.FRows; ++r) rows.push_back(ReadCellRow(terminal, terminal.RingIndex(r)));
  const int last = terminal.FRows - 1;
  BrowseScreen screen;
  if (rows[size_t(last)].text.find(u"請按任意鍵繼續") != std::u16string::npos) {
    screen.kind = ScreenKind::AnyKey;
  } else if (IsReaderStatus(rows[size_t(last)].text)) {
    screen.kind = ScreenKind::Article;
  } else if (HasTitle(rows[0])) {
    if (ReadItems(rows, 1, last - 1, ItemForm::Menu, screen))
      screen.kind = ScreenKind::Menu;
    else if (ReadItems(rows, 3, last - 1, ItemForm::List, screen))
      screen.kind = IsHeader(rows[2]) && NamesAuthor(rows[2].text) ? ScreenKind::ArticleList : ScreenKind::BoardList;
  }
  return screen;
}

}  // namespace quill
