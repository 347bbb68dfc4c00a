#include "view/block_shapes.h"

#include <QPainter>
#include <QPolygon>

namespace quill {

namespace {

// Quadrants of U+2596..U+259F: bits upper left, upper right, lower left, lower right.
constexpr uint8_t kUL = 1, kUR = 2, kLL = 4, kLR = 8;
constexpr uint8_t kQuadrants[10] = {kLL, kLR, kUL, kUL | kLL | kLR, kUL | kLR, kUL | kUR | kLL, kUL | kUR | kLR,
                                    kUR, kUR | kLL, kUR | kLL | kLR};

int Part(int length, int eighths) { return (length * eighths + 4) / 8; }

}  // namespace

bool IsBlockShape(char16_t code) {
  return (code >= 0x2580 && code <= 0x2590) || (code >= 0x2594 && code <= 0x259F) || (code >= 0x25E2 && code <= 0x25E5);
}

void DrawBlockShape(QPainter& painter, char16_t code, const QRect& box, const QColor& colour) {
  const int l = box.left(), t = box.top(), w = box.width(), h = box.height();
  const int r = l + w, b = t + h;
  if (code == 0x2580) {
    painter.fillRect(l, t, w, Part(h, 4), colour);
  } else if (code <= 0x2588) {  // lower eighths
    const int part = Part(h, code - 0x2580);
    painter.fillRect(l, b - part, w, part, colour);
  } else if (code <= 0x258F) {  // left eighths, ▉ 7/8 down to ▏ 1/8
    painter.fillRect(l, t, Part(w, 0x2590 - code), h, colour);
  } else if (code == 0x2590) {
    painter.fillRect(r - Part(w, 4), t, Part(w, 4), h, colour);
  } else if (code == 0x2594) {
    painter.fillRect(l, t, w, Part(h, 1), colour);
  } else if (code == 0x2595) {
    painter.fillRect(r - Part(w, 1), t, Part(w, 1), h, colour);
  } else if (code <= 0x259F) {
    const uint8_t q = kQuadrants[code - 0x2596];
    const int mw = Part(w, 4), mh = Part(h, 4);
    if (q & kUL) painter.fillRect(l, t, mw, mh, colour);
    if (q & kUR) painter.fillRect(l + mw, t, w - mw, mh, colour);
    if (q & kLL) painter.fillRect(l, t + mh, mw, h - mh, colour);
    if (q & kLR) painter.fillRect(l + mw, t + mh, w - mw, h - mh, colour);
  } else {
    // ◢ ◣ ◤ ◥: the corner that is filled, and the two that the diagonal joins.
    QPolygon triangle;
    switch (code) {
      case 0x25E2: triangle << QPoint(r, t) << QPoint(r, b) << QPoint(l, b); break;
      case 0x25E3: triangle << QPoint(l, t) << QPoint(l, b) << QPoint(r, b); break;
      case 0x25E4: triangle << QPoint(l, t) << QPoint(r, t) << QPoint(l, b); break;
      default: triangle << QPoint(l, t) << QPoint(r, t) << QPoint(r, b); break;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(triangle);
    painter.restore();
  }
}

}  // namespace quill
