// Pictures painted by the widget: palette and flags, selection, the two-colour
// double-width character, line drawing, fonts and cell metrics, blinking.
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <utility>
#include <vector>

#include "view/frame_pacer.h"
#include "view/screen_image.h"
#include "view/screen_painter.h"
#include "view/term_palette.h"
#include "view_fixture.h"

namespace quill::test {
namespace {

struct ColourCase {
  uint8_t colour;
  uint16_t flags;
  uint8_t fg, bg;  // palette indices shown
};

// Each case on its own row: a full block (all foreground) then a blank (all background).
TEST_F(ViewTest, CellColoursFollowFlagsAndSelectionInvertsThem) {
  const ColourCase cases[] = {
      {0x07, cfReverse | cfBold, 8, 7},  // dark grey on light grey
      {0x07, 0, 7, 0},
      {0x0F, 0, 15, 0},
      {0x31, 0, 1, 3},
      {0x14, cfBrightBackground, 4, 9},
      {0x14, cfReverse | cfBrightBackground | cfBold, 9, 12},
  };
  for (int row = 0; row < int(std::size(cases)); ++row) {
    Put(row, 0, u'█', cases[row].colour, cases[row].flags);
    Put(row, 1, u' ', cases[row].colour, cases[row].flags);
  }
  for (const bool selected : {false, true}) {
    if (selected) view.SelectAll();
    const QImage picture = Picture();
    const int area = view.CellWidth() * view.CellHeight();
    for (int row = 0; row < int(std::size(cases)); ++row) {
      SCOPED_TRACE(testing::Message() << "row " << row << (selected ? " selected" : ""));
      const int x = selected ? 7 : 0;  // a selected cell shows both colours xor 7
      EXPECT_GT(Count(picture, CellRect(0, row), TermPalette[cases[row].fg ^ x]), area * 9 / 10);
      EXPECT_EQ(Count(picture, CellRect(1, row), TermPalette[cases[row].bg ^ x]), area);
    }
  }
}

// Pixels whose colour has a green part (yellow, white) or is a pure red.
int Greenish(const QImage& image, const QRect& rect) {
  int n = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x) n += qGreen(image.pixel(x, y)) > 0;
  return n;
}
int Reddish(const QImage& image, const QRect& rect) {
  int n = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x) n += qRed(image.pixel(x, y)) > 0 && qGreen(image.pixel(x, y)) == 0;
  return n;
}

TEST_F(ViewTest, TwoColourDoubleWidthCharacterShowsEachHalfInItsCellsColour) {
  // 中 in Big5 with the colour changed between its two bytes, as BBS art does.
  Feed("\x1b[31m\xa4\x1b[33m\xa4\x1b[m  \x1b[31m\xa4\xa4");
  const QImage picture = Picture();
  const QRect left = CellRect(0, 0), right = CellRect(1, 0);
  EXPECT_GT(Count(picture, left, TermPalette[1]), 10);
  EXPECT_EQ(Greenish(picture, left), 0);
  EXPECT_GT(Count(picture, right, TermPalette[3]), 10);
  EXPECT_EQ(Reddish(picture, right), 0);
  // The same character in one colour has red in both halves.
  EXPECT_GT(Count(picture, CellRect(4, 0), TermPalette[1]), 10);
  EXPECT_GT(Count(picture, CellRect(5, 0), TermPalette[1]), 10);
}

TEST_F(ViewTest, DoubleWidthCharacterFitsItsTwoCells) {
  for (const char* family : {"Noto Sans Mono CJK TC", "AR PL UKai TW"}) {
    SCOPED_TRACE(family);
    view.setFont(PixelFont(QString::fromUtf8(family), 24));
    PutWide(0, 1, u'國', 0x0F, 0x0F);
    const QImage picture = Picture();
    const QRect pair = CellRect(1, 0, 2);
    EXPECT_GT(Count(picture, CellRect(1, 0), TermPalette[15]), 5);
    EXPECT_GT(Count(picture, CellRect(2, 0), TermPalette[15]), 5);
    // Nothing outside its two cells.
    EXPECT_EQ(Count(picture, QRect(0, 0, view.width(), view.CellHeight()), TermPalette[0]),
              view.width() * view.CellHeight() - pair.width() * pair.height() +
                  Count(picture, pair, TermPalette[0]));
  }
}

// Bright pixels in the column through the middle of a cell, and in its outer columns.
struct Strokes {
  int middle = 0;
  bool left = false, right = false;
  int total = 0;
};
Strokes StrokesOf(const QImage& image, const QRect& cell) {
  Strokes s;
  for (int y = cell.top(); y <= cell.bottom(); ++y) {
    s.middle += qGray(image.pixel(cell.center().x(), y)) > 100;
    s.left |= qGray(image.pixel(cell.left(), y)) > 100;
    s.right |= qGray(image.pixel(cell.right(), y)) > 100;
    for (int x = cell.left(); x <= cell.right(); ++x) s.total += qGray(image.pixel(x, y)) > 100;
  }
  return s;
}

TEST_F(ViewTest, LineDrawingCellsShowBoxCharactersOfTheSessionsCharacterSet) {
  // Lead 0x44 is a light line everywhere; 0x4D a light line in Big5 and Big5-UAO and a
  // heavy one in GB and UTF-8; 0x41 has no glyph; 0x33 is a vertical line.
  for (const TLangType lang : {TLangType::Big5, TLangType::GB, TLangType::UTF8, TLangType::Big5UAO}) {
    SCOPED_TRACE(int(lang));
    view.WriteLangType(lang);
    for (const uint8_t lead : {0x44, 0x4D, 0x41, 0x33}) Put(0, lead - 0x30, u' ', 0x0F, cfLineDrawing, ckNarrow, lead);
    const QImage picture = Picture();
    const Strokes light = StrokesOf(picture, CellRect(0x14, 0));
    const Strokes doubled = StrokesOf(picture, CellRect(0x1D, 0));
    EXPECT_TRUE(light.left && light.right);  // the line crosses the whole cell
    EXPECT_TRUE(doubled.left && doubled.right);
    if (lang == TLangType::Big5 || lang == TLangType::Big5UAO)
      EXPECT_EQ(doubled.middle, light.middle);
    else
      EXPECT_GT(doubled.middle, light.middle);
    EXPECT_EQ(StrokesOf(picture, CellRect(0x11, 0)).total, 0);
    const Strokes vertical = StrokesOf(picture, CellRect(0x03, 0));
    EXPECT_GE(vertical.middle, view.CellHeight() - 2);  // centred in its cell
  }
}

// Runs of foreground pixels along one edge of a box: the strokes that leave it there.
int StrokesAlong(const QImage& image, QPoint from, QPoint step, int length) {
  int runs = 0;
  bool inside = false;
  for (int i = 0; i < length; ++i, from += step) {
    const bool ink = qGray(image.pixel(from)) > 100;
    runs += ink && !inside;
    inside = ink;
  }
  return runs;
}

TEST_F(ViewTest, BoxLinesReachTheCellEdgesSoFramesJoin) {
  struct BoxCase {
    char16_t code;
    int left, right, top, bottom;  // strokes leaving each edge
  };
  const BoxCase cases[] = {
      {u'─', 1, 1, 0, 0}, {u'│', 0, 0, 1, 1}, {u'┼', 1, 1, 1, 1}, {u'┌', 0, 1, 0, 1}, {u'┛', 1, 0, 1, 0},
      {u'═', 2, 2, 0, 0}, {u'║', 0, 0, 2, 2}, {u'╔', 0, 2, 0, 2}, {u'╝', 2, 0, 2, 0}, {u'╬', 2, 2, 2, 2},
      {u'╤', 2, 2, 0, 1}, {u'╟', 0, 1, 2, 2}, {u'╒', 0, 2, 0, 1}, {u'╓', 0, 1, 0, 2},
  };
  for (int i = 0; i < int(std::size(cases)); ++i) PutWide(i % 2, 3 * (i / 2), cases[i].code, 0x0F, 0x0F);
  const QImage picture = Picture();
  for (int i = 0; i < int(std::size(cases)); ++i) {
    const BoxCase& c = cases[i];
    SCOPED_TRACE(QString(QChar(c.code)).toStdString());
    const QRect box = CellRect(3 * (i / 2), i % 2, 2);
    EXPECT_EQ(StrokesAlong(picture, box.topLeft(), {0, 1}, box.height()), c.left);
    EXPECT_EQ(StrokesAlong(picture, box.topRight(), {0, 1}, box.height()), c.right);
    EXPECT_EQ(StrokesAlong(picture, box.topLeft(), {1, 0}, box.width()), c.top);
    EXPECT_EQ(StrokesAlong(picture, box.bottomLeft(), {1, 0}, box.width()), c.bottom);
  }
  // A heavy line is thicker than a light one.
  PutWide(4, 0, u'─', 0x0F, 0x0F);
  PutWide(4, 3, u'━', 0x0F, 0x0F);
  const QImage lines = Picture();
  EXPECT_GT(StrokesOf(lines, CellRect(4, 4)).middle, StrokesOf(lines, CellRect(1, 4)).middle);
}

TEST_F(ViewTest, WindowFacesMapToInstalledFacesWithHalfWidthCells) {
  struct FontCase {
    const char* stored;
    int pixels;
    const char* drawn;
    int cellWidth;
  };
  const FontCase cases[] = {
      {"Fixedsys", 16, "Noto Sans Mono CJK TC", 8},   {"細明體", 20, "Noto Sans Mono CJK TC", 10},
      {"新細明體", 16, "Noto Sans Mono CJK TC", 8},   {"標楷體", 16, "AR PL UKai TW", 8},
      {"No Such Face", 16, "Noto Sans Mono CJK TC", 8},
  };
  for (const FontCase& c : cases) {
    SCOPED_TRACE(c.stored);
    view.setFont(PixelFont(QString::fromUtf8(c.stored), c.pixels));
    EXPECT_EQ(view.font().family(), QString::fromUtf8(c.stored));  // the stored name stays
    EXPECT_EQ(view.RenderFont().family(), QString::fromUtf8(c.drawn));
    EXPECT_EQ(view.CellWidth(), c.cellWidth);
    EXPECT_GE(view.CellHeight(), c.pixels);
    EXPECT_EQ(view.size(), QSize(80 * view.CellWidth(), 24 * view.CellHeight()));
  }
}

TEST_F(ViewTest, RowSpacingAndFontResizeTheWidgetToItsGrid) {
  QSignalSpy resized(&view, &TQuillmereTelnet::OnResize);
  view.setFont(PixelFont(QStringLiteral("Noto Sans Mono CJK TC"), 20));
  const int base = view.CellHeight();
  EXPECT_EQ(resized.count(), 1);
  view.WriteRowSpacing(2);
  EXPECT_EQ(view.CellHeight(), base + 2);
  EXPECT_EQ(view.height(), 24 * (base + 2));
  EXPECT_EQ(resized.count(), 2);
  view.WriteRowSpacing(2);  // unchanged: nothing happens
  EXPECT_EQ(resized.count(), 2);
  view.resize(100, 100);  // any other size gives the grid's
  EXPECT_EQ(view.size(), QSize(80 * view.CellWidth(), 24 * (base + 2)));
  // Full blocks of neighbouring rows join: the extra spacing is background under them.
  Put(0, 0, u'█', 0x07);
  Put(1, 0, u'█', 0x07);
  const QImage picture = Picture();
  const int x = view.CellWidth() / 2;
  for (int y = 0; y < 2 * view.CellHeight(); ++y) {
    const bool spacing = y % view.CellHeight() >= base;
    EXPECT_EQ(picture.pixel(x, y) & 0xFFFFFF, (spacing ? TermPalette[0] : TermPalette[7]) & 0xFFFFFF) << y;
  }
}

TEST_F(ViewTest, PanningShowsLaterColumns) {
  Put(0, 10, u'█', 0x02);
  Put(0, 0, u'█', 0x04);
  Term().View().ShowColumn(10);
  view.update();
  const QImage picture = Picture();
  EXPECT_GT(Count(picture, CellRect(0, 0), TermPalette[2]), 0);
  EXPECT_EQ(Count(picture, QRect(0, 0, view.width(), view.CellHeight()), TermPalette[4]), 0);
}

TEST_F(ViewTest, BlinkPhaseOneHidesBlinkingTextButNotLineDrawing) {
  Put(0, 0, u'█', 0x0F, cfBlink);
  Put(0, 1, u'█', 0x0F);
  Put(0, 2, u' ', 0x0F, cfBlink | cfLineDrawing, ckNarrow, 0x44);
  PutWide(0, 4, u'中', 0x1F, 0x2E, cfBlink);  // hidden left half: both cells the right's background
  const QFont font = view.font();
  const QImage shown = PaintScreenImage(Term(), font, 0, false);
  const QImage hidden = PaintScreenImage(Term(), font, 0, true);
  const int area = view.CellWidth() * view.CellHeight();
  EXPECT_GT(Count(shown, CellRect(0, 0), TermPalette[15]), area * 9 / 10);
  EXPECT_EQ(Count(hidden, CellRect(0, 0), TermPalette[0]), area);
  EXPECT_EQ(Count(hidden, CellRect(1, 0), TermPalette[0]), Count(shown, CellRect(1, 0), TermPalette[0]));
  EXPECT_EQ(StrokesOf(hidden, CellRect(2, 0)).total, StrokesOf(shown, CellRect(2, 0)).total);
  EXPECT_GT(StrokesOf(hidden, CellRect(2, 0)).total, 0);
  EXPECT_EQ(Count(hidden, CellRect(4, 0, 2), TermPalette[2]), 2 * area);
  EXPECT_GT(Count(shown, CellRect(4, 0), TermPalette[1]), area / 2);  // left background
}

// Counts the widget's paints and keeps the region of the last.
class PaintWatcher : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      ++paints;
      region = static_cast<QPaintEvent*>(event)->region();
    }
    return false;
  }
  int paints = 0;
  QRegion region;
};

// The view shown and painted, its paints counted from now on.
void WatchPaints(TQuillmereTelnet& view, PaintWatcher& watcher) {
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  view.installEventFilter(&watcher);
  RunEvents(50);
  watcher.paints = 0;
}

TEST_F(ViewTest, ReadsOfOneEventLoopTurnArePaintedOnceOnlyWhereTheyChanged) {
  PaintWatcher watcher;
  WatchPaints(view, watcher);
  for (const char* row : {"2", "6", "10"}) Feed(std::string("\x1b[") + row + ";1Hxyz");
  EXPECT_EQ(watcher.paints, 0);
  RunEvents(50);
  EXPECT_EQ(watcher.paints, 1);
  QRegion bands;
  for (const int row : {1, 5, 9}) bands += QRect(0, row * view.CellHeight(), view.width(), view.CellHeight());
  // The caret's cell may join them: it follows the cursor.
  EXPECT_TRUE((watcher.region - bands).boundingRect().height() <= view.CellHeight()) << watcher.region.rectCount();
  EXPECT_TRUE((bands - watcher.region).isEmpty());
}

// A host that floods the session is painted once a display frame, not after every read,
// and its last read still reaches the screen.
TEST_F(ViewTest, AFloodOfReadsIsPaintedAtTheDisplaysPace) {
  PaintWatcher watcher;
  WatchPaints(view, watcher);
  QElapsedTimer clock;
  clock.start();
  constexpr int kReads = 40;
  for (int read = 0; read < kReads; ++read) {
    Feed("\x1b[" + std::to_string(read % 24 + 1) + ";1Hflood");
    QCoreApplication::processEvents();  // one read per turn of the event loop
  }
  // Frames are at least 4 ms apart whatever the screen's rate.
  EXPECT_LE(watcher.paints, clock.elapsed() / 4 + 2) << "in " << clock.elapsed() << " ms";
  RunEvents(100);
  const QRect lastBand(0, ((kReads - 1) % 24) * view.CellHeight(), view.width(), view.CellHeight());
  EXPECT_TRUE((QRegion(lastBand) - watcher.region).isEmpty());
}

// A paint that takes longer than a frame leaves the reads time after it, so a slow
// screen is not painted back to back while the host floods: a whole frame, or a quarter
// of one where the host fell quiet for a moment.
TEST(FramePacingTest, AFramesWaitStartsWhenThePaintBeforeItIsDone) {
  class SlowView final : public TQuillmereTelnet {
   public:
    QElapsedTimer clock;
    std::vector<std::pair<qint64, qint64>> paints;  // start and end, in microseconds
   protected:
    void paintEvent(QPaintEvent* event) override {
      const qint64 start = clock.nsecsElapsed() / 1000;
      TQuillmereTelnet::paintEvent(event);
      QThread::msleep(25);
      paints.emplace_back(start, clock.nsecsElapsed() / 1000);
    }
  } view;
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  RunEvents(50);
  view.clock.start();
  view.paints.clear();
  while (view.clock.elapsed() < 300) {
    view.Session().Core().Receive(reinterpret_cast<const uint8_t*>("\x1b[Hflood"), 8);
    QCoreApplication::processEvents();
  }
  const int frameUs = 1000 * FramePacer::FrameIntervalMs(QGuiApplication::primaryScreen()->refreshRate());
  ASSERT_GE(view.paints.size(), 3u);
  for (size_t k = 1; k < view.paints.size(); ++k)
    EXPECT_GE(view.paints[k].first - view.paints[k - 1].second, frameUs / 4 - 500) << "paint " << k;
}

// Changes held back go on once the host has fallen quiet, a quarter frame after the last
// paint at the earliest, instead of waiting for the rest of the frame.
TEST(FramePacingTest, HeldChangesGoOnOnceTheHostFallsQuiet) {
  constexpr int kFrameMs = 300, kQuietMs = 20;
  const struct {
    const char* name;
    int burstMs;  // changes every few milliseconds for this long after the painted one
    int earliestMs, latestMs;
  } cases[] = {
      {"one change", 0, kFrameMs / 4 - 5, kFrameMs * 3 / 4},
      {"a burst", 150, 150, kFrameMs - 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QElapsedTimer clock;
    std::vector<qint64> flushes;
    FramePacer* pacer = nullptr;
    FramePacer paced(
        [&](const QRegion&) {
          flushes.push_back(clock.elapsed());
          QTimer::singleShot(0, [&] { pacer->Painted(); });
        },
        kFrameMs, nullptr, kQuietMs);
    pacer = &paced;
    clock.start();
    paced.Changed(QRect(0, 0, 8, 8));  // after a quiet frame: at once
    ASSERT_EQ(flushes.size(), 1u);
    QCoreApplication::processEvents();  // painted
    qint64 lastChange = 0;
    size_t flushedBefore = 0;  // the flushes before the last change
    do {
      flushedBefore = flushes.size();
      lastChange = clock.elapsed();
      paced.Changed(QRect(0, 8, 8, 8));
      QTest::qWait(3);
    } while (clock.elapsed() < c.burstMs);
    while (flushes.size() == flushedBefore && clock.elapsed() < kFrameMs + 100) QTest::qWait(2);
    EXPECT_GE(flushes.back(), std::max<qint64>(lastChange, c.earliestMs));
    EXPECT_LE(flushes.back(), c.latestMs);
  }
}

// A painter's new pictures owe nothing to those it drew before: a screen painted after
// another (glyphs wider than their cell, shapes, lines, both widths) equals the same
// screen from a fresh painter.
TEST_F(ViewTest, APaintersPicturesDoNotDependOnThoseDrawnBefore) {
  const auto paint = [this](ScreenPainter& painter) {
    QImage image(80 * painter.Metrics().width, 24 * painter.Metrics().height, QImage::Format_RGB32);
    QPainter p(&image);
    for (int row = 0; row < 24; ++row) painter.PaintRow(p, Term(), Selection{}, false, row);
    return image;
  };
  const char16_t codes[] = {u'中', u'█', u'▌', u'─', u'╬', u'W', u'g', u'○'};
  const auto fill = [&](int shift) {
    for (int k = 0; k < int(std::size(codes)); ++k) {
      const uint8_t colour = uint8_t((k + shift) % 8 | ((k + 3 * shift) % 8) << 4);
      Put(0, 2 * k, codes[k], colour);  // one cell each, wide glyphs cut to it
      PutWide(1, 2 * k, codes[(k + shift) % std::size(codes)], colour, uint8_t(colour ^ 0x11));
    }
  };
  ScreenPainter used(view.RenderFont(), 0);
  fill(0);
  paint(used);
  fill(5);
  ScreenPainter fresh(view.RenderFont(), 0);
  EXPECT_TRUE(paint(used) == paint(fresh));
}

// The same painter draws replay pictures; it matches the widget pixel for pixel.
TEST_F(ViewTest, ScreenImageIsTheWidgetsPicture) {
  Feed("\x1b[1;33;44m\xa4\xa4\xa4\xe5\x1b[m BBS \x1b[5;31m\xb4\xfa\xb8\xd5\r\n\x1b[7m reverse \x1b[0;42m   ");
  const QImage widget = Picture();
  const QImage image = PaintScreenImage(Term(), view.font(), 0, false);
  EXPECT_EQ(image.size(), QSize(80 * view.CellWidth(), 24 * view.CellHeight()));
  EXPECT_TRUE(widget == image);
}

// Cells of a font tens of thousands of pixels high: no row of them can be allocated,
// and the painter leaves the device alone instead of writing through a null buffer.
TEST_F(ViewTest, CellsTooLargeToAllocatePaintNothing) {
  Feed("\x1b[5m\xa4\xa4 BBS");  // a blinking row: a painted row says so
  const QFont huge = PixelFont(QStringLiteral("Noto Sans Mono CJK TC"), 30000);
  ScreenPainter painter(RenderFontFor(huge), 0);
  ASSERT_GT(painter.Metrics().width, 10000);
  QImage device(64, 64, QImage::Format_RGB32);
  device.fill(Qt::green);
  {
    QPainter p(&device);
    EXPECT_FALSE(painter.PaintRow(p, Term(), Selection{}, false, 0));
  }
  EXPECT_EQ(Count(device, device.rect(), QColor(Qt::green).rgb()), 64 * 64);
  EXPECT_TRUE(PaintScreenImage(Term(), huge, 0, false).isNull());
}

}  // namespace
}  // namespace quill::test

namespace quill::test {
namespace {

// A find's matches: black on yellow, the current one black on green, both halves of a
// double-width character; the cells around keep their colours.
TEST_F(ViewTest, FindMatchesArePaintedCurrentOneApart) {
  Feed("\x1b[44mab\x1b[m \xa4\xa4 ab");  // blue "ab", 中, then plain "ab"
  MatchCursor found;
  found.Reset(FindText(Term(), u"b"));
  ASSERT_EQ(found.Matches().size(), 2u);
  std::vector<TextMatch> matches = found.Matches();
  matches.push_back(FindText(Term(), u"中")[0]);
  found.Reset(matches);  // the current one is 中
  view.ShowFound(found);
  const QImage picture = Picture();
  const int area = view.CellWidth() * view.CellHeight();
  const struct {
    int col, cells;
    uint8_t bg;
  } cells[] = {{0, 1, 4}, {1, 1, 11}, {2, 1, 0}, {3, 2, 10}, {5, 1, 0}, {6, 1, 0}, {7, 1, 11}};
  for (const auto& c : cells) {
    SCOPED_TRACE(c.col);
    EXPECT_GT(Count(picture, CellRect(c.col, 0, c.cells), TermPalette[c.bg]), c.cells * area / 3);
  }
  view.EndFind();
  EXPECT_EQ(Count(Picture(), CellRect(1, 0), TermPalette[11]), 0);
}

}  // namespace
}  // namespace quill::test
