#include "view/screen_image.h"

#include <QPainter>
#include <cmath>

#include "terminal/terminal.h"
#include "view/screen_painter.h"

namespace quill {

QImage PaintScreenImage(const Terminal& terminal, const QFont& storedFont, uint8_t rowSpacing, bool blinkHidden,
                        double paintRatio) {
  const std::shared_ptr<ScreenPainter> painter = ScreenPainter::Shared(RenderFontFor(storedFont), rowSpacing, paintRatio);
  const CellMetrics& m = painter->Metrics();
  QImage image(int(std::lround(terminal.FCols * m.width * paintRatio)),
               int(std::lround(terminal.FRows * m.height * paintRatio)), QImage::Format_RGB32);
  if (image.isNull()) return image;
  image.setDevicePixelRatio(paintRatio);
  QPainter p(&image);
  for (int row = 0; row < terminal.FRows; ++row) painter->PaintRow(p, terminal, Selection{}, blinkHidden, row);
  return image;
}

QFont DefaultSessionFont() {
  QFont font(QStringLiteral("Fixedsys"));
  font.setPixelSize(16);
  return font;
}

}  // namespace quill
