// Widgets that paint alike share one painter (glyphs and cell pictures made once for all
// tabs); widgets that do not, never do, and a painter goes with its last user.
#include <QPainter>
#include <memory>

#include "view/cell_font.h"
#include "view/screen_painter.h"
#include "view_fixture.h"

namespace quill::test {
namespace {

struct PainterArgs {
  QString family;
  int pixels;
  uint8_t rowSpacing;
  double ratio;
};

// The fixture's widget paints with Noto Sans Mono CJK TC, 32 pixels, no row spacing, ratio 1.
const PainterArgs kFixture{QStringLiteral("Noto Sans Mono CJK TC"), 32, 0, 1};
// Each differs from it in one thing.
const PainterArgs kOthers[] = {
    {QStringLiteral("AR PL UKai TW"), 32, 0, 1},
    {QStringLiteral("Noto Sans Mono CJK TC"), 20, 0, 1},
    {QStringLiteral("Noto Sans Mono CJK TC"), 32, 3, 1},
    {QStringLiteral("Noto Sans Mono CJK TC"), 32, 0, 2},
};

std::shared_ptr<ScreenPainter> SharedFor(const PainterArgs& a) {
  return ScreenPainter::Shared(RenderFontFor(PixelFont(a.family, a.pixels)), a.rowSpacing, a.ratio);
}

TEST_F(ViewTest, WidgetsPaintingAlikeShareOnePainterAndNoOthers) {
  const std::shared_ptr<ScreenPainter> mine = SharedFor(kFixture);
  EXPECT_EQ(SharedFor(kFixture), mine);
  for (const PainterArgs& other : kOthers) {
    SCOPED_TRACE((other.family + u' ' + QString::number(other.pixels)).toStdString());
    const std::shared_ptr<ScreenPainter> painter = SharedFor(other);
    EXPECT_NE(painter, mine);
    EXPECT_EQ(painter->Ratio(), other.ratio);
  }
}

TEST_F(ViewTest, APainterGoesWithItsLastWidget) {
  auto first = std::make_unique<TQuillmereTelnet>();
  auto second = std::make_unique<TQuillmereTelnet>();
  const QFont font = PixelFont(QStringLiteral("Noto Sans Mono CJK TC"), 27);  // no other widget's
  first->setFont(font);
  second->setFont(font);
  const std::weak_ptr<ScreenPainter> painter = ScreenPainter::Shared(first->RenderFont(), 0);
  first.reset();
  EXPECT_FALSE(painter.expired());  // the second widget still paints with it
  second.reset();
  EXPECT_TRUE(painter.expired());
}

// A widget of another face, size or row spacing, made while the fixture's widget has
// filled its painter's pictures, paints exactly as a painter of its own would.
TEST_F(ViewTest, WidgetsOfOtherFontsPaintWithTheirOwnFont) {
  constexpr std::string_view kScreen = "\x1b[1;33;44m\xa4\xa4\xa4\xe5\x1b[m BBS \x1b[31m\xa2\x69\xa2\x70\r\n"
                                       "\x1b[7m reverse \x1b[0;42m \xb4\xfa\xb8\xd5 ";
  Feed(kScreen);
  Picture();
  for (const PainterArgs& other : kOthers) {
    if (other.ratio != 1) continue;  // the widget's ratio is its screen's
    SCOPED_TRACE((other.family + u' ' + QString::number(other.pixels)).toStdString());
    TQuillmereTelnet widget;
    widget.setFont(PixelFont(other.family, other.pixels));
    widget.WriteRowSpacing(other.rowSpacing);
    widget.Session().Core().Receive(reinterpret_cast<const uint8_t*>(kScreen.data()), int(kScreen.size()));
    ScreenPainter own(widget.RenderFont(), other.rowSpacing);
    QImage expected(widget.size(), QImage::Format_RGB32);
    {
      QPainter p(&expected);
      const Terminal& term = widget.Session().Term();
      for (int row = 0; row < term.FRows; ++row) own.PaintRow(p, term, Selection{}, false, row);
    }
    EXPECT_TRUE(widget.grab().toImage().convertToFormat(QImage::Format_RGB32) == expected);
  }
}

}  // namespace
}  // namespace quill::test
