#include "app/png_icons.h"

#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QPixmap>
#include <QThreadPool>

#include "app/after_first_paint.h"
#include "app/lazy_icon.h"

namespace quill {

namespace {

QImage ReadPng(const QString& file) {
  QImageReader reader(file, "png");
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

}  // namespace

QIcon PngIcon(const QStringList& files) {
  QIcon icon;
  for (const QString& file : files) {
    const QImage image = ReadPng(file);
    if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}

void SetWindowIconSoon(const QString& file) {
  RunAfterFirstPaint([file] {
    QThreadPool::globalInstance()->start([file] {
      // Converted here too, so that the pixmap is made from it without another pass.
      QImage image = ReadPng(file).convertToFormat(QImage::Format_ARGB32_Premultiplied);
      if (image.isNull()) return;
      QMetaObject::invokeMethod(
          qApp, [image = std::move(image)]() mutable { QGuiApplication::setWindowIcon(QPixmap::fromImage(std::move(image))); },
          Qt::QueuedConnection);
    });
  });
}

QIcon PngIconStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
  // Every menu bar makes its overflow arrow when it is made, and seldom shows it: read
  // when first drawn.
  if (icon == SP_ToolBarHorizontalExtensionButton) {
    const QString stem = QGuiApplication::isRightToLeft()
                             ? QStringLiteral(":/qt-project.org/styles/commonstyle/images/toolbar-ext-h-rtl-%1.png")
                             : QStringLiteral(":/qt-project.org/styles/commonstyle/images/toolbar-ext-h-%1.png");
    const QStringList files{stem.arg(8), stem.arg(16), stem.arg(32)};
    if (QFile::exists(files.front())) return LazyIcon([files] { return PngIcon(files); });
  }
  return QProxyStyle::standardIcon(icon, option, widget);
}

}  // namespace quill
