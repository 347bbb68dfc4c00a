#pragma once
// Fonts for the terminal grid. The stored face names are those of the Windows design
// ("Fixedsys", "細明體", "新細明體", "標楷體"); they are drawn with installed faces that
// have fixed half-width and full-width advances and cover Chinese text.
#include <QFont>
#include <QRawFont>
#include <cstdint>

namespace quill {

// The installed face, at the stored font's pixel size, that draws the stored font.
QFont RenderFontFor(const QFont& stored);

struct CellMetrics {
  int32_t width = 0;     // the half-width advance
  int32_t height = 0;    // one text row, RowSpacing included
  int32_t baseline = 0;  // from the top of the cell
};

// The cell of a face: as wide as its half-width advance (a full-width character takes
// two cells), as high as its full block glyph, which fills the line so that block and
// box art rows join (faces without one: ascent plus descent), plus rowSpacing.
CellMetrics MeasureCell(const QRawFont& font, uint8_t rowSpacing);

}  // namespace quill
