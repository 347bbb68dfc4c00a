#pragma once
// Paints window rows of the screen model with the 16-colour palette. A row costs one
// fill per run of cells with the same background and one glyph run per foreground
// colour, with every glyph at its cell's exact position; only the two-colour halves of a
// double-width character, line-drawing cells and glyphs wider than their cells are
// drawn one by one, clipped to their cells. Block elements are exact shapes.
#include <QFont>
#include <QList>
#include <QPointF>
#include <QRect>
#include <array>
#include <cstdint>
#include <vector>

#include "view/cell_font.h"
#include "view/glyph_cache.h"
#include "view/selection.h"

class QPainter;

namespace quill {

class Terminal;

class ScreenPainter {
 public:
  ScreenPainter(const QFont& renderFont, uint8_t rowSpacing);

  const CellMetrics& Metrics() const { return metrics_; }

  // Paints window row `row` into its band (top row × cell height). blinkHidden: the
  // blink phase that hides blinking text. Returns whether the row holds a blinking cell.
  bool PaintRow(QPainter& painter, const Terminal& terminal, const Selection& selection, bool blinkHidden, int row);

 private:
  static constexpr int kMaxFonts = 8;

  struct Batch {
    QList<quint32> glyphs;
    QList<QPointF> positions;
  };
  struct Clipped {
    QRect cell;
    uint8_t fg;
    char16_t code;
    int x;  // where the glyph starts
  };
  struct Shape {
    QRect box;   // the character's cells
    QRect clip;  // the part drawn
    uint8_t fg;
    char16_t code;
  };

  void FillBackground(QPainter& painter, int x, int width, int top, uint8_t bg);
  void FlushBackground(QPainter& painter, int top);
  // A glyph that starts at its cells' left edge and fits them.
  void AddGlyph(uint8_t fg, char16_t code, int left, int cells);
  // A double-width character whose halves have different colours.
  void AddHalves(uint8_t leftFg, uint8_t rightFg, char16_t code, int left);
  // A glyph centred on, and clipped to, one cell.
  void AddCentred(uint8_t fg, char16_t code, int left);
  void DrawGlyphs(QPainter& painter, int top);

  GlyphCache glyphs_;
  CellMetrics metrics_;
  std::array<std::array<Batch, kMaxFonts>, 16> batches_;
  std::vector<Clipped> clipped_;
  std::vector<Shape> shapes_;
  int shapeHeight_;  // the cell without the row spacing
  int bgStart_ = 0;
  int bgEnd_ = 0;
  int bgColour_ = -1;
};

}  // namespace quill
