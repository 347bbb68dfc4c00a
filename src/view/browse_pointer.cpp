#include "view/browse_pointer.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace quill {

namespace {

// A thick arrow pointing along (dx, dy), black with a white rim, its tip the hot spot.
QCursor ArrowCursor(int dx, int dy) {
  constexpr int kSize = 24;
  QPixmap picture(kSize, kSize);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(kSize / 2.0, kSize / 2.0);
  p.rotate(dx < 0 ? 180 : dy < 0 ? 270 : dy > 0 ? 90 : 0);  // drawn pointing right
  QPainterPath arrow;
  arrow.moveTo(10, 0);
  arrow.lineTo(0, -8);
  arrow.lineTo(0, -3);
  arrow.lineTo(-9, -3);
  arrow.lineTo(-9, 3);
  arrow.lineTo(0, 3);
  arrow.lineTo(0, 8);
  arrow.closeSubpath();
  p.setPen(QPen(Qt::white, 1.5));
  p.setBrush(Qt::black);
  p.drawPath(arrow);
  p.end();
  const int tipX = kSize / 2 + dx * 10, tipY = kSize / 2 + dy * 10;
  return QCursor(picture, tipX, tipY);
}

}  // namespace

QCursor BrowseCursor(BrowsePointer pointer) {
  switch (pointer) {
    case BrowsePointer::Item:
    case BrowsePointer::AnyKey: return QCursor(Qt::PointingHandCursor);
    case BrowsePointer::Back: return ArrowCursor(-1, 0);
    case BrowsePointer::PageUp: return ArrowCursor(0, -1);
    case BrowsePointer::PageDown: return ArrowCursor(0, 1);
    case BrowsePointer::None: break;
  }
  return QCursor(Qt::ArrowCursor);
}

}  // namespace quill
