#include "per_cell_painter.h"

#include <QPainter>

#include "view/term_palette.h"

namespace quill::bench {

void PaintPerCell(QPainter& painter, const Terminal& terminal, const QFont& font, const CellMetrics& m) {
  painter.setFont(font);
  constexpr int kFlags = Qt::AlignLeft | Qt::AlignTop;
  for (int row = 0; row < terminal.FRows; ++row) {
    const int line = terminal.ViewRingIndex(row);
    const int first = terminal.View().Col();
    for (int col = first, x = 0; col < first + terminal.FCols; ++col, x += m.width) {
      const ScreenCell& cell = terminal.Cell(line, col);
      const CellColours c = ColoursOf(cell.attr, false);
      const QRect r(x, row * m.height, m.width, m.height);
      painter.fillRect(r, QColor(TermPalette[c.bg]));
      painter.setPen(QColor(TermPalette[c.fg]));
      if (cell.ch.kind == ckNarrow) {
        painter.drawText(r, kFlags, QString(QChar(cell.ch.code)));
      } else if (cell.ch.kind == ckWideLeft) {
        const ScreenCell& right = terminal.Cell(line, col + 1);
        const CellColours rc = ColoursOf(right.attr, false);
        const QString text(QChar(cell.ch.code));
        painter.drawText(r, kFlags | Qt::TextDontClip, text);
        painter.save();
        painter.setClipRect(r.translated(m.width, 0));
        painter.fillRect(r.translated(m.width, 0), QColor(TermPalette[rc.bg]));
        painter.setPen(QColor(TermPalette[rc.fg]));
        painter.drawText(QRect(x, r.top(), 2 * m.width, m.height), kFlags, text);
        painter.restore();
        ++col;
        x += m.width;
      }
    }
  }
}

}  // namespace quill::bench
