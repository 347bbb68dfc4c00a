#pragma once
// Paints window rows of the screen model with the 16-colour palette. Every character is
// drawn once per colour pair into a small cached picture of its cells (glyph at its
// fixed place in the cell, anti-aliased on the cell's background, cut to the cells);
// a row is then put together by copying those pictures cell by cell into a row buffer
// and goes to the device in one image draw. A double-width character whose halves have
// different colours copies each half from the picture in that half's colours.
// Pictures and the row buffer are in device pixels, drawn from a font scaled by the
// paint ratio, so text stays sharp on high-density screens.
// A painter holds no state of the screen it paints: every widget that paints with the
// same face, row spacing and ratio shares one (Shared), its glyphs and pictures made once.
#include <QFont>
#include <QHash>
#include <QImage>
#include <cstdint>
#include <memory>
#include <span>

#include "bbs/reader_lists.h"
#include "view/cell_font.h"
#include "view/glyph_cache.h"
#include "view/selection.h"
#include "view/term_palette.h"

class QPainter;

namespace quill {

class MatchCursor;
class Terminal;

class ScreenPainter {
 public:
  // paintRatio: device pixels per logical pixel, in quarter steps (see PaintRatio).
  ScreenPainter(const QFont& renderFont, uint8_t rowSpacing, double paintRatio = 1);
  ~ScreenPainter();
  // The painter of those arguments that is in use, or a new one; it goes with its last user.
  static std::shared_ptr<ScreenPainter> Shared(const QFont& renderFont, uint8_t rowSpacing, double paintRatio = 1);

  // The cell in logical pixels.
  const CellMetrics& Metrics() const { return metrics_; }
  // The same cell without making a painter.
  static CellMetrics CellOf(const QFont& renderFont, uint8_t rowSpacing, double paintRatio);
  double Ratio() const { return ratio_; }

  // Paints window row `row` into its band (top row × cell height). blinkHidden: the
  // blink phase that hides blinking text. Returns whether the row holds a blinking cell.
  // Paints nothing when the cells are too large for their row to be allocated. found:
  // the matches of a find, drawn in the find's colours (its current one apart). readerMarks:
  // cells to paint dimmed or highlighted (the reader's lists); a selected cell shows as
  // selected.
  bool PaintRow(QPainter& painter, const Terminal& terminal, const Selection& selection, bool blinkHidden, int row,
                const MatchCursor* found = nullptr, std::span<const ReaderMark> readerMarks = {});

 private:
  // Where a character sits in its picture.
  enum Placement : uint8_t {
    kNarrow,       // one cell, at its left edge (centred when wider than the cell)
    kWide,         // two cells, centred on them
    kLineDrawing,  // one cell, centred: the middle of a full-width box character
  };

  // The picture of code in fg on bg; valid until the next call.
  const QImage& CellImage(char16_t code, uint8_t fg, uint8_t bg, Placement placement);
  QImage RenderCell(char16_t code, uint8_t fg, uint8_t bg, Placement placement);
  // Puts cell `part` (0, or 1 for a right half) of the picture of code at x in the row
  // buffer.
  void DrawCell(char16_t code, uint8_t fg, uint8_t bg, Placement placement, int part, int x);
  // Copies cell `part` (0, or 1 for a right half) of a picture to x in the row buffer.
  void CopyCell(const QImage& image, int part, int x);
  void FillCells(int x, int cells, uint8_t bg);

  double ratio_;
  GlyphCache glyphs_;  // at the device pixel size
  CellMetrics device_;   // the cell in device pixels
  CellMetrics metrics_;  // and in logical pixels
  int shapeHeight_;      // the device cell without the row spacing
  QHash<quint64, QImage> images_;
  QImage row_;  // one row of cells, plus room for a double-width character at its end; null when too large
  uint32_t* rowBits_ = nullptr;
  qsizetype rowStride_ = 0;  // in pixels
  QImage scratch_;                          // where new pictures are drawn, two cells wide
  std::unique_ptr<QPainter> scratchPainter_;  // open on scratch_ from the first picture on
};

}  // namespace quill
