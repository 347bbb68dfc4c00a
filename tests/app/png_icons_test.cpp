// The style's menu bar arrow, read without the image-format plugins, is Qt's own picture.
#include <QCommonStyle>
#include <gtest/gtest.h>

#include "app/png_icons.h"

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

}  // namespace
}  // namespace quill
