// The widget on a high-density screen: the HiDpiTest cases run with QT_SCALE_FACTOR (2,
// 1.5) on the offscreen platform and QM_CLI naming quillmere-cli; the screen move on two
// offscreen screens of different ratios.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QApplication>
#include <QTemporaryDir>
#include <cmath>

#include "view/screen_image.h"
#include "view/term_palette.h"
#include "view_fixture.h"

namespace quill::test {
namespace {

class HiDpiTest : public ViewTest {
 protected:
  void SetUp() override { ASSERT_GT(ratio, 1) << "run with QT_SCALE_FACTOR above 1"; }

  // Window cells in the picture's device pixels.
  QRect DeviceCells(int col, int row, int cells = 1) const {
    const QRect r = CellRect(col, row, cells);
    const auto d = [this](int logical) { return int(std::lround(logical * ratio)); };
    return {d(r.x()), d(r.y()), d(r.width()), d(r.height())};
  }

  const double ratio = view.devicePixelRatioF();
};

// Neighbouring device pixels that one logical pixel scaled up would fill, and that differ:
// none when the picture was painted at 1x and enlarged.
int FinerThanLogical(const QImage& image, const QRect& rect, double ratio) {
  const auto source = [ratio](int device) { return int((device + 0.5) / ratio); };
  int n = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x) {
      if (x < rect.right() && source(x) == source(x + 1)) n += image.pixel(x, y) != image.pixel(x + 1, y);
      if (y < rect.bottom() && source(y) == source(y + 1)) n += image.pixel(x, y) != image.pixel(x, y + 1);
    }
  return n;
}

// Whether the glyphs in the first three cells are drawn from the font at its device
// size, as a picture painted at 1x from a font that many times larger shows them.
bool DrawnAtRatio(TQuillmereTelnet& view, const QImage& picture, double ratio) {
  const int pixels = int(std::lround(view.font().pixelSize() * ratio));
  const QImage native = PaintScreenImage(view.Session().Term(), PixelFont(view.font().family(), pixels), 0, false)
                            .convertToFormat(QImage::Format_RGB32);
  const int cell = int(std::lround(view.CellWidth() * ratio));
  const QRect glyphs = QRect(0, 0, 3 * cell, native.height() / 24);
  return picture.size() == view.size() * ratio && picture.copy(glyphs) == native.copy(glyphs);
}

// At a whole ratio not one glyph pixel is scaled up.
TEST_F(HiDpiTest, GlyphsAreDrawnAtTheDeviceRatio) {
  Put(0, 0, u'A', 0x07);
  PutWide(0, 1, u'文', 0x0E, 0x0E);
  const QImage picture = Picture();
  EXPECT_TRUE(DrawnAtRatio(view, picture, ratio));
  if (ratio != std::floor(ratio)) return;
  for (const QRect& glyph : {DeviceCells(0, 0), DeviceCells(1, 0, 2)}) {
    SCOPED_TRACE(testing::Message() << "cells at device x " << glyph.x());
    EXPECT_GT(FinerThanLogical(picture, glyph, ratio), 8);
  }
}

// Every device pixel of a run of full blocks is the block's colour; a horizontal line
// has a device row and a vertical line a device column of its colour from end to end.
// A size whose cell at 1.5 is an odd number of device pixels.
TEST_F(HiDpiTest, BlockArtAndBoxLinesJoinWithoutSeams) {
  view.setFont(PixelFont(QStringLiteral("Noto Sans Mono CJK TC"), 14));
  const QRgb red = TermPalette[1];
  for (int col = 0; col < 6; ++col) {
    Put(0, col, u'█', 0x01);
    Put(1, col, u'─', 0x01);
    Put(2, col, u'═', 0x01);
  }
  for (int row = 3; row < 7; ++row) {
    Put(row, 0, u'│', 0x01);
    Put(row, 1, u'║', 0x01);
  }
  const QImage picture = Picture();
  const QRect blocks = DeviceCells(0, 0, 6);
  EXPECT_EQ(Count(picture, blocks, red), blocks.width() * blocks.height());
  const auto fullRows = [&](const QRect& band) {
    int rows = 0;
    for (int y = band.top(); y <= band.bottom(); ++y) rows += Count(picture, QRect(band.x(), y, band.width(), 1), red) == band.width();
    return rows;
  };
  const auto fullColumns = [&](const QRect& band) {
    int columns = 0;
    for (int x = band.left(); x <= band.right(); ++x)
      columns += Count(picture, QRect(x, band.y(), 1, band.height()), red) == band.height();
    return columns;
  };
  EXPECT_GE(fullRows(DeviceCells(0, 1, 6)), 1) << "─";
  EXPECT_GE(fullRows(DeviceCells(0, 2, 6)), 2) << "═";
  const QRect vertical = DeviceCells(0, 3).united(DeviceCells(0, 6));
  EXPECT_GE(fullColumns(vertical), 1) << "│";
  EXPECT_GE(fullColumns(vertical.translated(vertical.width(), 0)), 2) << "║";
}

// quillmere-cli replay --scale paints the picture the widget shows at that ratio.
TEST_F(HiDpiTest, CommandLinePictureAtTheScreensRatioIsTheWidgets) {
  const QString cli = qEnvironmentVariable("QM_CLI");
  ASSERT_FALSE(cli.isEmpty()) << "QM_CLI names quillmere-cli";
  const std::string screen =
      "\x1b[1;33;44m Big5 \xa4\xa4\xa4\xe5 \x1b[31m\xa2\x69\xa2\x69\xa2\x69\x1b[m\r\n"
      "\xa2\x7a\xa2\x77\xa2\x77\xa2\x7b \x1b[32mgreen\x1b[m\r\n\xa2\x7c\xa2\x77\xa2\x77\xa2\x7d";
  view.setFont(PixelFont(QStringLiteral("Fixedsys"), 16));
  Feed(screen);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile input(dir.filePath(QStringLiteral("screen.big5")));
  ASSERT_TRUE(input.open(QIODevice::WriteOnly));
  input.write(screen.data(), qint64(screen.size()));
  input.close();
  const QString png = dir.filePath(QStringLiteral("screen.png"));
  QProcess process;
  process.start(cli, {QStringLiteral("replay"), QStringLiteral("--lang"), QStringLiteral("big5"), QStringLiteral("--format"),
                      QStringLiteral("png"), QStringLiteral("--output"), png, QStringLiteral("--scale"),
                      QString::number(ratio), input.fileName()});
  ASSERT_TRUE(process.waitForFinished(30000));
  ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  const QImage widget = Picture();
  const QImage cliPicture = QImage(png).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(cliPicture.size(), widget.size());
  EXPECT_TRUE(cliPicture == widget);
}

// Run on two screens of ratios 1 and 2 (two_screens.json, QT_SCREEN_SCALE_FACTORS): the
// window moved from one to the other paints at the new ratio.
TEST_F(ViewTest, MovedToAScreenOfAnotherRatioItPaintsAtThatRatio) {
  QScreen* low = nullptr;
  QScreen* high = nullptr;
  for (QScreen* screen : QGuiApplication::screens()) (screen->devicePixelRatio() > 1 ? high : low) = screen;
  ASSERT_TRUE(low && high) << "run on two screens of ratios 1 and 2";
  Put(0, 0, u'A', 0x07);
  PutWide(0, 1, u'文', 0x0E, 0x0E);
  for (QScreen* screen : {low, high, low}) {
    SCOPED_TRACE(screen->name().toStdString());
    view.move(screen->geometry().topLeft() + QPoint(10, 10));
    view.show();
    ASSERT_TRUE(WaitFor([&] { return view.screen() == screen; }));
    QApplication::processEvents();
    EXPECT_TRUE(DrawnAtRatio(view, Picture(), screen->devicePixelRatio()));
  }
}

}  // namespace
}  // namespace quill::test
