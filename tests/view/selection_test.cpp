// Left-button selection, its highlight, and the clipboard text.
#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>

#include "view/term_palette.h"
#include "view_fixture.h"

namespace quill::test {
namespace {

class SelectionTest : public ViewTest {
 protected:
  void SetUp() override {
    const char* rows[] = {"0123456789", "abcdefghij", "klmnopqrst", "uvwxyzABCD"};
    for (int r = 0; r < 4; ++r)
      for (int k = 0; k < 10; ++k) {
        Put(r, k, char16_t(rows[r][k]), 0x07);
        Put(r, k + 10, char16_t(rows[r][k]), 0x07);  // the same again from ring column 10
      }
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
  }
  void Mouse(QEvent::Type type, QPoint cell) {
    const QPointF pos(cell.x() * view.CellWidth() + 2, cell.y() * view.CellHeight() + 2);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, view.mapToGlobal(pos), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
  }
  void Drag(QPoint from, QPoint to) {
    Mouse(QEvent::MouseButtonPress, from);
    Mouse(QEvent::MouseMove, to);
    Mouse(QEvent::MouseButtonRelease, to);
  }
  static QString Clipboard() { return QGuiApplication::clipboard()->text(); }
};

TEST_F(SelectionTest, DragCopiesTheRectangleOnRelease) {
  Drag({2, 1}, {5, 3});
  EXPECT_TRUE(view.HasSelection());
  EXPECT_EQ(Clipboard(), QStringLiteral("cdef\r\nmnop\r\nwxyz"));
  // Highlighted: light grey background (black xor 7) on the cells, and only there.
  const QImage picture = Picture();
  const int area = view.CellWidth() * view.CellHeight();
  for (const QPoint cell : {QPoint(2, 1), QPoint(5, 3), QPoint(3, 2)})
    EXPECT_GT(Count(picture, CellRect(cell.x(), cell.y()), TermPalette[7]), area / 2) << cell.x() << "," << cell.y();
  for (const QPoint cell : {QPoint(1, 1), QPoint(6, 2), QPoint(2, 0), QPoint(2, 4)})
    EXPECT_LT(Count(picture, CellRect(cell.x(), cell.y()), TermPalette[7]), area / 2) << cell.x() << "," << cell.y();
}

TEST_F(SelectionTest, PannedViewCopiesTheColumnsItShows) {
  Term().View().ShowColumn(10);
  Drag({2, 1}, {5, 3});
  EXPECT_EQ(Clipboard(), QStringLiteral("cdef\r\nmnop\r\nwxyz"));
  Term().View().ShowColumn(8);
  Drag({0, 0}, {3, 0});
  EXPECT_EQ(Clipboard(), QStringLiteral("8901"));
}

TEST_F(SelectionTest, ClickOrBackwardDragSelectsNothingAndKeepsTheClipboard) {
  for (const auto& [from, to] : {std::pair{QPoint(3, 1), QPoint(3, 1)}, {QPoint(5, 3), QPoint(2, 1)},
                                 {QPoint(5, 1), QPoint(2, 1)}}) {
    Drag(from, to);
    EXPECT_FALSE(view.HasSelection());
    EXPECT_EQ(Clipboard(), QStringLiteral("before"));
  }
  // One column over several rows is a selection.
  Drag({3, 0}, {3, 2});
  EXPECT_EQ(Clipboard(), QStringLiteral("3\r\nd\r\nn"));
}

TEST_F(SelectionTest, SelectAllCopiesEveryRowWithItsBlanks) {
  PutWide(5, 0, u'中', 0x07, 0x07);
  view.SelectAll();
  EXPECT_TRUE(view.HasSelection());
  EXPECT_EQ(Clipboard(), QStringLiteral("before"));  // copies nothing by itself
  view.CopyToClipboard();
  const QStringList rows = Clipboard().split(QStringLiteral("\r\n"));
  ASSERT_EQ(rows.size(), 24);
  EXPECT_EQ(rows[1], QStringLiteral("abcdefghijabcdefghij") + QString(60, u' '));
  EXPECT_EQ(rows[5], QStringLiteral("中") + QString(78, u' '));  // a double-width character is one code unit
  EXPECT_EQ(rows[23], QString(80, u' '));
}

// Bytes that decode to no character leave code 0, which the screen shows as a blank:
// the clipboard gets a blank too, never a NUL that would cut the text short. A pair
// outside the code page shows the replacement character, and copies as it.
TEST_F(SelectionTest, UndecodableBytesCopyAsTheScreenShowsThem) {
  view.WriteLangType(TLangType::UTF8);
  Feed("\x1b[6;1Ha\xc0\xaf" "b");  // an overlong form: no character
  view.WriteLangType(TLangType::Big5);
  Feed("\x1b[7;1Hc\xa3\xc0" "d");  // a reserved pair
  PutWide(7, 0, 0, 0x07, 0x07);    // a pair that decoded to nothing
  Put(7, 2, u'e', 0x07);
  ASSERT_EQ(Term().Cell(Term().RingIndex(5), 1).ch.code, 0);
  Drag({0, 5}, {3, 7});
  EXPECT_EQ(Clipboard(), QStringLiteral("a b \r\nc\uFFFDd\r\n e "));
}

TEST_F(SelectionTest, DragBeyondTheWindowIsCutToIt) {
  Drag({78, 2}, {90, 30});
  const QStringList rows = Clipboard().split(QStringLiteral("\r\n"));
  EXPECT_EQ(rows.size(), 22);
  EXPECT_EQ(rows[0], QStringLiteral("  "));
}

}  // namespace
}  // namespace quill::test
