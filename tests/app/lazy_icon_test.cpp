// An icon made at its first use: nothing is made before, once after, whatever copies ask.
#include <QPixmap>
#include <gtest/gtest.h>

#include "app/lazy_icon.h"

namespace quill {
namespace {

TEST(LazyIcon, MadeOnceWhenFirstAskedThenItsPictures) {
  QPixmap red(16, 16);
  red.fill(Qt::red);
  QPixmap blue(32, 32);
  blue.fill(Qt::blue);
  QIcon pictures;
  pictures.addPixmap(red);
  pictures.addPixmap(blue);
  int made = 0;
  const QIcon icon = LazyIcon([&] {
    ++made;
    return pictures;
  });
  const QIcon copy = icon;
  EXPECT_EQ(made, 0);

  EXPECT_EQ(copy.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
  EXPECT_EQ(icon.actualSize(QSize(20, 20)), pictures.actualSize(QSize(20, 20)));
  EXPECT_EQ(icon.pixmap(QSize(16, 16), 1.0).toImage(), red.toImage());
  const QPixmap sharp = icon.pixmap(QSize(16, 16), 2.0);  // a high-density screen's
  EXPECT_EQ(sharp.size(), QSize(32, 32));
  EXPECT_EQ(sharp.toImage().pixelColor(5, 5), QColor(Qt::blue));
  EXPECT_FALSE(icon.isNull());
  EXPECT_EQ(made, 1);
}

}  // namespace
}  // namespace quill
