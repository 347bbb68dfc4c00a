#include "view/selection.h"

#include <algorithm>

#include "terminal/terminal.h"

namespace quill {

QString SelectionText(const Terminal& terminal, const Selection& selection) {
  const Selection& s = selection;
  if (!s.FSelActive || s.FSelLeft < 0 || s.FSelTop < 0 || s.FSelRight < 0 || s.FSelBottom < 0) return {};
  const int right = std::min(s.FSelRight, terminal.FCols - 1);
  const int bottom = std::min(s.FSelBottom, terminal.FRows - 1);
  QString text;
  for (int r = s.FSelTop; r <= bottom; ++r) {
    const int line = terminal.ViewRingIndex(r);
    const int viewCol = terminal.View().Col();
    for (int k = s.FSelLeft + viewCol; k <= right + viewCol; ++k) {
      const CellChar& ch = terminal.Cell(line, k).ch;
      if (ch.kind == ckNarrow || ch.kind == ckWideLeft) text += QChar(ShownCode(ch));
    }
    text += QStringLiteral("\r\n");
  }
  text.chop(2);
  return text;
}

}  // namespace quill
