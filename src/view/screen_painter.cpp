#include "view/screen_painter.h"

#include <QGlyphRun>
#include <QPainter>
#include <cmath>

#include "terminal/terminal.h"
#include "view/block_shapes.h"
#include "view/line_draw.h"
#include "view/term_palette.h"

namespace quill {

namespace {

bool Blank(char16_t code) { return code <= u' ' || code == u'\u3000'; }

}  // namespace

ScreenPainter::ScreenPainter(const QFont& renderFont, uint8_t rowSpacing)
    : glyphs_(renderFont), metrics_(MeasureCell(glyphs_.Font(0), rowSpacing)), shapeHeight_(metrics_.height - rowSpacing) {}

void ScreenPainter::FillBackground(QPainter& painter, int x, int width, int top, uint8_t bg) {
  if (bg == bgColour_ && x == bgEnd_) {
    bgEnd_ += width;
    return;
  }
  FlushBackground(painter, top);
  bgColour_ = bg;
  bgStart_ = x;
  bgEnd_ = x + width;
}

void ScreenPainter::FlushBackground(QPainter& painter, int top) {
  if (bgColour_ >= 0)
    painter.fillRect(QRect(bgStart_, top, bgEnd_ - bgStart_, metrics_.height), QColor(TermPalette[bgColour_]));
  bgColour_ = -1;
}

void ScreenPainter::AddGlyph(uint8_t fg, char16_t code, int left, int cells) {
  if (Blank(code)) return;
  const int room = cells * metrics_.width;
  if (IsBlockShape(code)) {
    const QRect box(left, 0, room, shapeHeight_);
    shapes_.push_back({box, box, fg, code});
    return;
  }
  const GlyphCache::Glyph& g = glyphs_.Lookup(code);
  if (g.advance > float(room) + 0.5f) {
    // Wider than its cells: centred and cut to them, so it never spills into neighbours.
    for (int i = 0; i < cells; ++i)
      clipped_.push_back({QRect(left + i * metrics_.width, 0, metrics_.width, metrics_.height), fg, code,
                          left + int(std::lround((float(room) - g.advance) / 2))});
    return;
  }
  // A double-width glyph narrower than two cells sits in their middle.
  const int x = cells == 2 ? left + int(std::lround((float(room) - g.advance) / 2)) : left;
  Batch& b = batches_[fg][g.font];
  b.glyphs.append(g.index);
  b.positions.append(QPointF(x, metrics_.baseline));
}

void ScreenPainter::AddHalves(uint8_t leftFg, uint8_t rightFg, char16_t code, int left) {
  if (Blank(code)) return;
  const int w = metrics_.width;
  const QRect leftCell(left, 0, w, metrics_.height), rightCell(left + w, 0, w, metrics_.height);
  if (IsBlockShape(code)) {
    const QRect box(left, 0, 2 * w, shapeHeight_);
    shapes_.push_back({box, leftCell, leftFg, code});
    shapes_.push_back({box, rightCell, rightFg, code});
    return;
  }
  const GlyphCache::Glyph& g = glyphs_.Lookup(code);
  const int x = left + int(std::lround((float(2 * w) - g.advance) / 2));
  clipped_.push_back({leftCell, leftFg, code, x});
  clipped_.push_back({rightCell, rightFg, code, x});
}

void ScreenPainter::AddCentred(uint8_t fg, char16_t code, int left) {
  const GlyphCache::Glyph& g = glyphs_.Lookup(code);
  clipped_.push_back({QRect(left, 0, metrics_.width, metrics_.height), fg, code,
                      left + int(std::lround((float(metrics_.width) - g.advance) / 2))});
}

void ScreenPainter::DrawGlyphs(QPainter& painter, int top) {
  for (const Shape& s : shapes_) {
    const QColor colour(TermPalette[s.fg]);
    if (s.clip == s.box) {
      DrawBlockShape(painter, s.code, s.box.translated(0, top), colour);
    } else {
      painter.save();
      painter.setClipRect(s.clip.translated(0, top), Qt::IntersectClip);
      DrawBlockShape(painter, s.code, s.box.translated(0, top), colour);
      painter.restore();
    }
  }
  shapes_.clear();
  QGlyphRun run;
  // Glyph ink beyond the row (descenders, tall symbols) stays out of its neighbours.
  painter.setClipRect(QRect(0, top, 0x7FFF, metrics_.height), Qt::IntersectClip);
  painter.save();
  for (int fg = 0; fg < 16; ++fg) {
    for (int slot = 0; slot < glyphs_.FontCount(); ++slot) {
      Batch& b = batches_[fg][slot];
      if (b.glyphs.isEmpty()) continue;
      run.setRawFont(glyphs_.Font(slot));
      run.setGlyphIndexes(b.glyphs);
      run.setPositions(b.positions);
      painter.setPen(QColor(TermPalette[fg]));
      painter.drawGlyphRun(QPointF(0, top), run);
      b.glyphs.clear();
      b.positions.clear();
    }
  }
  for (const Clipped& c : clipped_) {
    const GlyphCache::Glyph& g = glyphs_.Lookup(c.code);
    painter.setClipRect(c.cell.translated(0, top), Qt::IntersectClip);
    run.setRawFont(glyphs_.Font(g.font));
    run.setGlyphIndexes({g.index});
    run.setPositions({QPointF(c.x, top + metrics_.baseline)});
    painter.setPen(QColor(TermPalette[c.fg]));
    painter.drawGlyphRun(QPointF(0, 0), run);
    painter.restore();
    painter.save();
  }
  painter.restore();
  clipped_.clear();
}

bool ScreenPainter::PaintRow(QPainter& painter, const Terminal& terminal, const Selection& selection,
                             bool blinkHidden, int row) {
  const int line = terminal.ViewRingIndex(row);
  const int top = row * metrics_.height;
  const int w = metrics_.width;
  const int first = terminal.FViewCol;
  const int end = first + terminal.FCols;
  bool blinkSeen = false;
  painter.save();
  for (int col = first, x = 0; col < end; ++col, x += w) {
    const ScreenCell& cell = terminal.Cell(line, col);
    const CellColours c = ColoursOf(cell.attr, selection.IsCellSelected(row, col, first));
    blinkSeen |= c.blinks;
    const bool hidden = blinkHidden && c.blinks;
    switch (cell.ch.kind) {
      case ckWideLeft: {
        const ScreenCell& right = terminal.Cell(line, col + 1);
        const CellColours rc = ColoursOf(right.attr, selection.IsCellSelected(row, col + 1, first));
        blinkSeen |= rc.blinks;
        if (hidden) {
          FillBackground(painter, x, 2 * w, top, rc.bg);
        } else {
          FillBackground(painter, x, w, top, c.bg);
          FillBackground(painter, x + w, w, top, rc.bg);
          if (c.fg == rc.fg) {
            AddGlyph(c.fg, cell.ch.code, x, 2);
          } else {
            // The classic two-colour character: each half in its own cell's colour.
            AddHalves(c.fg, rc.fg, cell.ch.code, x);
          }
        }
        ++col;
        x += w;
        break;
      }
      case ckNarrow:
        FillBackground(painter, x, w, top, c.bg);
        if (cell.attr.flags & cfLineDrawing) {
          // Drawn in every blink phase.
          if (const char16_t glyph = LineDrawGlyph(cell.ch.lead, terminal.LangType)) AddCentred(c.fg, glyph, x);
        } else if (!hidden) {
          AddGlyph(c.fg, cell.ch.code, x, 1);
        }
        break;
      default:  // a right half without its left, a pending lead byte: background only
        FillBackground(painter, x, w, top, c.bg);
        break;
    }
  }
  FlushBackground(painter, top);
  DrawGlyphs(painter, top);
  painter.restore();
  return blinkSeen;
}

}  // namespace quill
