#pragma once
// What a PTT-family screen is, told from the screen model (characters, colours and the
// host's cursor): a menu, a board or article list, an article being read, a "press any
// key" stop, or something else. Mouse browsing acts only on a screen it recognises.
#include <cstdint>
#include <vector>

namespace quill {

class Terminal;

enum class ScreenKind : uint8_t { Unknown, Menu, BoardList, ArticleList, Article, AnyKey };

struct BrowseScreen {
  ScreenKind kind = ScreenKind::Unknown;
  int cursorRow = -1;          // menus and lists: the row of the host's selection mark
  std::vector<int> itemRows;   // menus and lists: the rows holding an item, top to bottom
  bool operator==(const BrowseScreen&) const = default;

  bool IsItem(int row) const;
};

// The live screen, whatever part of it the view window shows:
// - "press any key": 請按任意鍵繼續 on the last row;
// - an article: the reader's status on the last row, `瀏覽 第 x/y 頁 … 目前顯示: 第 a~b 行`
//   (or `瀏覽 P.n` … 結束 of the plain pager);
// - a menu: a `【…】` title on row 0 in one background colour, items `(X)…` below, one
//   of them marked by `>`/`●` or drawn in reverse video;
// - a list: the same title, items numbered (or ★) below row 2, one marked the same way
//   (an empty list's marked line is its one item);
//   an article list when row 2 is a highlighted header naming the author column (作者).
BrowseScreen RecogniseScreen(const Terminal& terminal);

}  // namespace quill
