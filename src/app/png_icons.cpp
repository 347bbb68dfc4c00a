#include "app/png_icons.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QPixmap>

namespace quill {

QIcon PngIcon(const QStringList& files) {
  QIcon icon;
  for (const QString& file : files) {
    QImageReader reader(file, "png");
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}

QIcon PngIconStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
  // Every menu bar makes its overflow arrow when it is made.
  if (icon == SP_ToolBarHorizontalExtensionButton) {
    const QString stem = QGuiApplication::isRightToLeft()
                             ? QStringLiteral(":/qt-project.org/styles/commonstyle/images/toolbar-ext-h-rtl-%1.png")
                             : QStringLiteral(":/qt-project.org/styles/commonstyle/images/toolbar-ext-h-%1.png");
    const QIcon arrow = PngIcon({stem.arg(8), stem.arg(16), stem.arg(32)});
    if (!arrow.isNull()) return arrow;
  }
  return QProxyStyle::standardIcon(icon, option, widget);
}

}  // namespace quill
