#pragma once
// The plain way to paint the screen, kept to measure the widget's painter against: every
// cell is a background fill and one clipped text call; a double-width character is two
// text calls, one clipped to each half in that half's colours.
#include <QFont>

#include "terminal/terminal.h"
#include "view/cell_font.h"

class QPainter;

namespace quill::bench {

void PaintPerCell(QPainter& painter, const Terminal& terminal, const QFont& font, const CellMetrics& metrics);

}  // namespace quill::bench
