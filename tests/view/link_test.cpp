// Links under the mouse: the hand and underline on hover, a click opens the link
// exactly as written, a drag only selects, and the right-click menu.
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTimer>

#include "view_fixture.h"

namespace quill::test {
namespace {

class LinkTest : public ViewTest {
 protected:
  void SetUp() override {
    view.SetUrlOpener([this](const QUrl& url) { opened.push_back(url.toString()); });
    Feed("\x1b[2;1Hsee http://a.b/c?d=1 or telnet://bbs.example:2323 or www.w.org/x now");
    view.show();
  }
  // The bottom pixel row of window cell (col, row).
  QRect Bottom(int col, int row) const {
    return {col * view.CellWidth(), (row + 1) * view.CellHeight() - 1, view.CellWidth(), 1};
  }

  std::vector<QString> opened;
};

TEST_F(LinkTest, HoverUnderlinesTheLinkAndShowsAHand) {
  const QImage before = Picture();
  Mouse(QEvent::MouseMove, {6, 1}, Qt::NoButton);
  EXPECT_EQ(view.cursor().shape(), Qt::PointingHandCursor);
  const QImage hovered = Picture();
  for (int col : {4, 12, 19}) EXPECT_NE(hovered.copy(Bottom(col, 1)), before.copy(Bottom(col, 1))) << col;
  for (int col : {3, 20, 25}) EXPECT_EQ(hovered.copy(Bottom(col, 1)), before.copy(Bottom(col, 1))) << col;

  Mouse(QEvent::MouseMove, {2, 1}, Qt::NoButton);
  EXPECT_NE(view.cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(Picture(), before);
  EXPECT_TRUE(opened.empty());
}

TEST_F(LinkTest, UnderlineAndHandFollowTheHostUnderARestingPointer) {
  struct Case {
    const char* what;
    std::string_view output;
    bool hand;
    std::vector<QPoint> underlined, plain;
  };
  const Case cases[] = {
      {"a longer link written over it", "\x1b[2;1H\x1b[Ksee http://a.b/c?d=1/e/f/g", true, {{4, 1}, {25, 1}}, {{3, 1}, {26, 1}}},
      {"the row erased", "\x1b[2;1H\x1b[K", false, {}, {{4, 1}, {6, 1}}},
      {"a link from the row above going on under it", "\x1b[1;70Hhttp://x.y/\x1b[2;1Habcdefghij k", true,
       {{69, 0}, {79, 0}, {0, 1}, {9, 1}}, {{68, 0}, {10, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Mouse(QEvent::MouseMove, {6, 1}, Qt::NoButton);
    Feed(c.output);
    EXPECT_EQ(view.cursor().shape() == Qt::PointingHandCursor, c.hand);
    const QImage rested = Picture();
    Mouse(QEvent::MouseMove, {2, 20}, Qt::NoButton);
    const QImage away = Picture();
    for (QPoint cell : c.underlined) EXPECT_NE(rested.copy(Bottom(cell.x(), cell.y())), away.copy(Bottom(cell.x(), cell.y()))) << cell.x();
    for (QPoint cell : c.plain) EXPECT_EQ(rested.copy(Bottom(cell.x(), cell.y())), away.copy(Bottom(cell.x(), cell.y()))) << cell.x();
  }
}

TEST_F(LinkTest, ClickOpensTheLink) {
  QSignalSpy sites(&view, &TQuillmereTelnet::OnOpenSite);
  Click({19, 1});
  Click({60, 1});
  EXPECT_EQ(opened, (std::vector<QString>{QStringLiteral("http://a.b/c?d=1"), QStringLiteral("http://www.w.org/x")}));
  ASSERT_EQ(sites.size(), 0);
  Click({30, 1});
  ASSERT_EQ(sites.size(), 1);
  EXPECT_EQ(sites[0][1].toString(), QStringLiteral("telnet://bbs.example:2323"));
  EXPECT_EQ(opened.size(), 2u);
  Click({2, 1});  // beside a link: nothing
  EXPECT_EQ(opened.size(), 2u);
  EXPECT_FALSE(view.HasSelection());
}

TEST_F(LinkTest, DragAcrossALinkSelectsAndOpensNothing) {
  QGuiApplication::clipboard()->setText(QStringLiteral("before"));
  Mouse(QEvent::MouseButtonPress, {6, 1});
  Mouse(QEvent::MouseMove, {10, 1}, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, {10, 1});
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(view.HasSelection());
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("tp://"));
  // Dragged off and back to the press cell still is a drag.
  Mouse(QEvent::MouseButtonPress, {6, 1});
  Mouse(QEvent::MouseMove, {8, 1}, Qt::LeftButton);
  Mouse(QEvent::MouseMove, {6, 1}, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, {6, 1});
  EXPECT_TRUE(opened.empty());
}

TEST_F(LinkTest, RightClickMenuOpensOrCopiesTheLink) {
  struct Case {
    QString action;
    QPoint cell;
    std::vector<QString> opened;
    QString clipboard;
  };
  const Case cases[] = {
      {QStringLiteral("&Open Link"), {8, 1}, {QStringLiteral("http://a.b/c?d=1")}, QStringLiteral("before")},
      {QStringLiteral("&Copy Link"), {60, 1}, {}, QStringLiteral("http://www.w.org/x")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action.toStdString());
    opened.clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QStringList shown;
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      QAction* chosen = nullptr;
      for (QAction* a : menu->actions()) {
        shown << a->text();
        if (a->text() == c.action) chosen = a;
      }
      menu->hide();
      if (chosen) chosen->trigger();
    });
    Mouse(QEvent::MouseButtonPress, c.cell, Qt::RightButton);
    Mouse(QEvent::MouseButtonRelease, c.cell, Qt::RightButton);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("&Open Link"), QStringLiteral("&Copy Link")}));
    EXPECT_EQ(opened, c.opened);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), c.clipboard);
  }
}

}  // namespace
}  // namespace quill::test
