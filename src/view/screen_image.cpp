#include "view/screen_image.h"

#include <QPainter>

#include "terminal/terminal.h"
#include "view/screen_painter.h"

namespace quill {

QImage PaintScreenImage(const Terminal& terminal, const QFont& storedFont, uint8_t rowSpacing, bool blinkHidden) {
  ScreenPainter painter(RenderFontFor(storedFont), rowSpacing);
  const CellMetrics& m = painter.Metrics();
  QImage image(terminal.FCols * m.width, terminal.FRows * m.height, QImage::Format_RGB32);
  if (image.isNull()) return image;
  QPainter p(&image);
  for (int row = 0; row < terminal.FRows; ++row) painter.PaintRow(p, terminal, Selection{}, blinkHidden, row);
  return image;
}

QFont DefaultSessionFont() {
  QFont font(QStringLiteral("Fixedsys"));
  font.setPixelSize(16);
  return font;
}

}  // namespace quill
