#include "bbs/screen_rows.h"

#include <algorithm>

#include "terminal/terminal.h"

namespace quill {

ScreenRows ReadScreen(const Terminal& terminal) {
  ScreenRows screen;
  screen.rows.resize(size_t(terminal.FRows));
  screen.cursorRow = std::clamp(terminal.FCursorRow, 0, terminal.FRows - 1);
  const int cursorCol = std::clamp(terminal.FCursorCol, 0, terminal.FCols);
  for (int row = 0; row < terminal.FRows; ++row) {
    std::u16string& text = screen.rows[size_t(row)];
    const int line = terminal.RingIndex(row);
    for (int col = 0; col < terminal.FCols; ++col) {
      if (row == screen.cursorRow && col == cursorCol) screen.cursorIndex = int(text.size());
      const CellChar& ch = terminal.Cell(line, col).ch;
      if (ch.kind == ckWideRight || ch.kind == ckLeadPending) continue;
      text += ch.code == 0 ? u' ' : char16_t(ch.code);
    }
    if (row == screen.cursorRow && cursorCol == terminal.FCols) screen.cursorIndex = int(text.size());
  }
  return screen;
}

}  // namespace quill
