#include "app/menu_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace quill {

QIcon MenuPictureIcon(MenuPicture picture) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(picture == MenuPicture::Tick ? QColor(0, 160, 0) : QColor(210, 0, 0));
  painter.drawEllipse(QRectF(0.5, 0.5, 15, 15));
  painter.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  if (picture == MenuPicture::Tick) {
    QPainterPath tick;
    tick.moveTo(4.2, 8.3);
    tick.lineTo(7, 11);
    tick.lineTo(11.8, 5.2);
    painter.drawPath(tick);
  } else {
    painter.drawLine(QPointF(5, 5), QPointF(11, 11));
    painter.drawLine(QPointF(11, 5), QPointF(5, 11));
  }
  painter.end();
  return QIcon(pixmap);
}

}  // namespace quill
