// Mouse browsing: what a click sends on each screen kind, and the widget on screens
// recorded from the PTT server: the highlight is painted only, nothing is sent without
// a click or a wheel turn, links and drags keep their meaning.
#include <QWheelEvent>
#include <fstream>
#include <iterator>

#include "bbs/click_action.h"
#include "view/key_map.h"
#include "view_fixture.h"

namespace quill::test {
namespace {

const QByteArray kUp = "\x1b[A", kDown = "\x1b[B", kLeft = "\x1b[D", kPgUp = "\x1b[I", kPgDn = "\x1b[G";

QByteArray Times(int n, const QByteArray& keys) { return keys.repeated(n); }

TEST(ClickAction, RowAndColumnToKeys) {
  const BrowseScreen menu{ScreenKind::Menu, 14, {12, 13, 14, 15, 16}};
  const BrowseScreen list{ScreenKind::BoardList, 5, {3, 4, 5, 6, 7}};
  const BrowseScreen articles{ScreenKind::ArticleList, 22, {20, 21, 22}};
  const BrowseScreen article{ScreenKind::Article, -1, {}};
  const BrowseScreen anyKey{ScreenKind::AnyKey, -1, {}};
  struct Case {
    const char* what;
    const BrowseScreen& screen;
    int row, col;
    BrowsePointer pointer;
    QByteArray sent;
  };
  const Case cases[] = {
      {"menu item above", menu, 12, 30, BrowsePointer::Item, kUp + kUp + "\r"},
      {"menu item below", menu, 16, 22, BrowsePointer::Item, kDown + kDown + "\r"},
      {"menu item selected", menu, 14, 79, BrowsePointer::Item, "\r"},
      {"menu margin", menu, 3, 5, BrowsePointer::Back, kLeft},
      {"menu, no item", menu, 17, 30, BrowsePointer::None, ""},
      {"list title", list, 0, 40, BrowsePointer::PageUp, kPgUp},
      {"list header", list, 2, 2, BrowsePointer::PageUp, kPgUp},
      {"list status row", list, 23, 0, BrowsePointer::PageDown, kPgDn},
      {"list item above", list, 3, 6, BrowsePointer::Item, kUp + kUp + "\r"},
      {"list item below", list, 7, 50, BrowsePointer::Item, kDown + kDown + "\r"},
      {"list margin", list, 4, 0, BrowsePointer::Back, kLeft},
      {"list, below the items", list, 12, 20, BrowsePointer::None, ""},
      {"list selected on its last row", articles, 20, 10, BrowsePointer::Item, kUp + kUp + "\r"},
      {"article margin", article, 20, 5, BrowsePointer::Back, kLeft},
      {"article upper half", article, 11, 40, BrowsePointer::PageUp, kPgUp},
      {"article lower half", article, 12, 40, BrowsePointer::PageDown, kPgDn},
      {"article status row", article, 23, 70, BrowsePointer::PageDown, kPgDn},
      {"press any key", anyKey, 5, 5, BrowsePointer::AnyKey, " "},
      {"unknown screen", BrowseScreen{}, 12, 30, BrowsePointer::None, ""},
      {"outside the screen", list, 24, 30, BrowsePointer::None, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const BrowseAction action = ClickAction(c.screen, c.row, c.col, 24);
    EXPECT_EQ(action.pointer, c.pointer);
    EXPECT_EQ(QByteArray::fromStdString(BrowseKeyBytes(action.keys)), c.sent);
  }
}

TEST(ClickAction, WheelKeys) {
  const BrowseScreen list{ScreenKind::ArticleList, 5, {3, 4, 5}};
  const BrowseScreen article{ScreenKind::Article, -1, {}};
  struct Case {
    const BrowseScreen& screen;
    int notches;
    QByteArray sent;
  };
  const Case cases[] = {
      {list, 2, Times(2, kUp)},
      {list, -1, kDown},
      {article, -1, Times(3, kDown)},  // three lines a notch
      {article, 1, Times(3, kUp)},
      {list, 100000, Times(72, kUp)},  // a runaway wheel sends a bounded burst
      {BrowseScreen{ScreenKind::AnyKey, -1, {}}, 1, ""},
      {BrowseScreen{}, 1, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(QByteArray::fromStdString(BrowseKeyBytes(WheelKeys(c.screen, c.notches, 3))), c.sent);
}

std::string Recording(const char* name) {
  std::ifstream in(std::string(QM_BBS_DATA) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return {std::istreambuf_iterator<char>(in), {}};
}

class BrowseTest : public ConnectedViewTest {
 protected:
  void SetUp() override {
    ConnectedViewTest::SetUp();
    view.SetUrlOpener([this](const QUrl& url) { opened.push_back(url.toString()); });
  }
  void Show(std::initializer_list<const char*> names) {
    for (const char* name : names) Feed(Recording(name));
  }
  // What the host got since the last call: everything before a marker sent now.
  QByteArray Sent() {
    view.SendText(std::string_view("#"));
    QByteArray all;
    EXPECT_TRUE(WaitFor([&] { return (all = host.ReceivedSoFar()).size() > seen_ && all.endsWith('#'); }));
    const QByteArray fresh = all.mid(seen_);
    seen_ = int(all.size());
    return fresh.chopped(1);
  }
  void Wheel(QPoint cell, int angle) {
    const QPointF pos(cell.x() * view.CellWidth() + 2, cell.y() * view.CellHeight() + 2);
    QWheelEvent event(pos, view.mapToGlobal(pos), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &event);
  }
  // The host answers (with a cursor move) through the connection.
  void Answer() {
    Feed("\x1b[1;1H");
    host.Send("\x1b[24;1H");
    EXPECT_TRUE(WaitFor([this] { return Term().FCursorRow == 23; }));
  }
  ScreenCell CellAt(int row, int col) { return Term().Cell(Term().RingIndex(row), col); }

  std::vector<QString> opened;
  int seen_ = 0;
};

TEST_F(BrowseTest, OffByDefaultThenClicksMoveAndEnter) {
  Show({"browse_1_any_key.bin", "browse_2_main_menu.bin"});  // the main menu, (C)lass selected on row 14
  Sent();  // the Telnet answers to the recording
  EXPECT_FALSE(view.MouseBrowsing());
  Click({30, 12});
  EXPECT_EQ(Sent(), "");
  EXPECT_FALSE(view.HasSelection());

  view.WriteMouseBrowsing(true);
  Click({30, 12});
  EXPECT_EQ(Sent(), kUp + kUp + "\r");
  Click({30, 16});  // before the host answers: the old screen is no guide
  EXPECT_EQ(Sent(), "");
  Answer();
  Click({2, 16});
  EXPECT_EQ(Sent(), kLeft);
}

TEST_F(BrowseTest, HoverHighlightsByPaintingOnly) {
  Show({"browse_1_any_key.bin", "browse_2_main_menu.bin"});
  Sent();
  view.WriteMouseBrowsing(true);
  const QImage before = Picture();
  const ScreenCell cell = CellAt(12, 23);
  Mouse(QEvent::MouseMove, {30, 12}, Qt::NoButton);
  EXPECT_EQ(view.BrowseHighlightRow(), 12);
  EXPECT_EQ(view.cursor().shape(), Qt::PointingHandCursor);
  const QImage hovered = Picture();
  EXPECT_NE(hovered.copy(CellRect(0, 12, 80)), before.copy(CellRect(0, 12, 80)));
  EXPECT_EQ(hovered.copy(CellRect(0, 13, 80)), before.copy(CellRect(0, 13, 80)));
  EXPECT_EQ(CellAt(12, 23), cell);
  Mouse(QEvent::MouseMove, {2, 12}, Qt::NoButton);  // the margin: back, no highlight
  EXPECT_EQ(view.BrowseHighlightRow(), -1);
  EXPECT_EQ(view.cursor().shape(), Qt::BitmapCursor);
  Mouse(QEvent::MouseMove, {30, 5}, Qt::NoButton);  // no item
  EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(Picture(), before);
  EXPECT_EQ(Sent(), "");
}

TEST_F(BrowseTest, DragsDoubleClicksAndLinksKeepTheirMeaning) {
  Show({"browse_1_any_key.bin", "browse_2_main_menu.bin"});
  Feed("\x1b[13;50Hhttp://a.b/c");  // a link on the first item's row
  Sent();
  view.WriteMouseBrowsing(true);

  Mouse(QEvent::MouseMove, {55, 12}, Qt::NoButton);
  EXPECT_EQ(view.BrowseHighlightRow(), -1);
  Click({55, 12});
  EXPECT_EQ(opened, std::vector<QString>{QStringLiteral("http://a.b/c")});
  EXPECT_EQ(Sent(), "");

  Mouse(QEvent::MouseButtonPress, {30, 15});
  Mouse(QEvent::MouseMove, {35, 16}, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, {35, 16});
  EXPECT_TRUE(view.HasSelection());
  EXPECT_EQ(Sent(), "");

  // A double click answered at once still sends one click's keys.
  Mouse(QEvent::MouseButtonPress, {30, 15});
  Mouse(QEvent::MouseButtonRelease, {30, 15});
  Answer();
  Mouse(QEvent::MouseButtonDblClick, {30, 15});
  Mouse(QEvent::MouseButtonRelease, {30, 15});
  EXPECT_EQ(Sent(), kDown + "\r");
}

TEST_F(BrowseTest, WheelMovesTheListOrScrollsBackElsewhere) {
  Show({"browse_1_any_key.bin", "browse_2_main_menu.bin", "browse_3_class_list.bin", "browse_4_board_list.bin"});
  Sent();
  view.WriteMouseBrowsing(true);
  Wheel({30, 5}, -240);
  Wheel({30, 5}, 120);
  EXPECT_EQ(Sent(), kDown + kDown + kUp);
  Click({30, 0});
  EXPECT_EQ(Sent(), kPgUp);

  Feed("\x1b[H\x1b[2J\x1b[24;1H" + std::string(30, '\n'));  // no kind, and lines to scroll back to
  const int origin = Term().View().Origin();
  Wheel({30, 5}, 120);
  EXPECT_NE(Term().View().Origin(), origin);
  EXPECT_EQ(Sent(), "");
}


}  // namespace
}  // namespace quill::test
