// The style's menu bar arrow, read without the image-format plugins, is Qt's own picture;
// the window icon, read on a thread of its own, is the file's.
#include <QCommonStyle>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QWidget>
#include <gtest/gtest.h>

#include "app/png_icons.h"
#include "widget_test_support.h"

namespace quill {
namespace {

TEST(PngIconStyle, MenuBarArrowIsQtsOwnPicture) {
  PngIconStyle style;
  QCommonStyle qt;
  const QIcon ours = style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
  const QIcon theirs = qt.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
  ASSERT_EQ(ours.availableSizes().size(), 3);
  EXPECT_EQ(ours.availableSizes(), theirs.availableSizes());
  for (const QSize& size : theirs.availableSizes())
    EXPECT_EQ(ours.pixmap(size).toImage(), theirs.pixmap(size).toImage()) << size.width();
}

TEST(PngIcons, WindowIconIsThePicturesOnceTheEventLoopRuns) {
  QTemporaryDir folder;
  const QString file = folder.filePath(QStringLiteral("icon.png"));
  QImage picture(48, 32, QImage::Format_ARGB32);
  picture.fill(Qt::transparent);
  QPainter(&picture).fillRect(4, 6, 20, 10, QColor(40, 200, 90, 180));
  ASSERT_TRUE(picture.save(file, "PNG"));

  QGuiApplication::setWindowIcon(QIcon());
  SetWindowIconSoon(folder.filePath(QStringLiteral("missing.png")));  // leaves the icon alone
  SetWindowIconSoon(file);
  ASSERT_TRUE(test::WaitFor([] { return !QGuiApplication::windowIcon().isNull(); }));
  const QIcon icon = QGuiApplication::windowIcon();
  ASSERT_EQ(icon.availableSizes(), QList<QSize>{QSize(48, 32)});
  EXPECT_EQ(icon.pixmap(QSize(48, 32)).toImage().convertToFormat(QImage::Format_ARGB32),
            QImage(file).convertToFormat(QImage::Format_ARGB32));
  QGuiApplication::setWindowIcon(QIcon());
}

// Reading the icon waited for nothing and competed with the window's first paint.
TEST(PngIcons, AShownWindowPaintsBeforeTheIconIsRead) {
  QTemporaryDir folder;
  const QString file = folder.filePath(QStringLiteral("icon.png"));
  QImage picture(16, 16, QImage::Format_ARGB32);
  picture.fill(Qt::blue);
  ASSERT_TRUE(picture.save(file, "PNG"));
  struct Order : QObject {
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Expose && watched->isWindowType()) exposed = true;
      if (event->type() == QEvent::ApplicationWindowIconChange && iconAfterExpose < 0)
        iconAfterExpose = exposed;
      return false;
    }
    bool exposed = false;
    int iconAfterExpose = -1;
  } order;
  qApp->installEventFilter(&order);

  QGuiApplication::setWindowIcon(QIcon());
  QWidget window;
  window.resize(40, 30);
  window.show();
  SetWindowIconSoon(file);
  QThreadPool::globalInstance()->waitForDone();  // a read started at once has ended
  ASSERT_TRUE(test::WaitFor([] { return !QGuiApplication::windowIcon().isNull(); }));
  EXPECT_EQ(order.iconAfterExpose, 1);
  qApp->removeEventFilter(&order);
  QGuiApplication::setWindowIcon(QIcon());
}

}  // namespace
}  // namespace quill
