// The terminal as a screen reader reads it: role, the shown rows as text, lines, the
// caret's offset, and the events that tell a reader the rows changed.
#include <QAccessible>
#include <QGuiApplication>
#include <algorithm>
#include <string>
#include <vector>

#include "view_fixture.h"

namespace quill::test {
namespace {

class AccessibleTest : public ViewTest {
 protected:
  AccessibleTest() { view.WriteLangType(TLangType::Big5); }

  QAccessibleInterface* Iface() { return QAccessible::queryAccessibleInterface(&view); }
  QAccessibleTextInterface* Text() { return Iface()->textInterface(); }
  QString All() { return Text()->text(0, Text()->characterCount()); }
  // One read from the host: the screen changes, then the widget hears of it once.
  void Read(std::string_view bytes) {
    Feed(bytes);
    view.Session().Core().FlushDamage();
  }
};

TEST_F(AccessibleTest, IsAFocusableTerminalWhoseTextIsTheShownRowsWithCjkOncePerCharacter) {
  QAccessibleInterface* iface = Iface();
  ASSERT_TRUE(iface);
  EXPECT_EQ(iface->role(), QAccessible::Terminal);
  EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Terminal"));
  EXPECT_TRUE(iface->state().focusable);
  ASSERT_TRUE(iface->textInterface());

  // "中文 BBS" in Big5 on row 0, "站" on the last row's last two cells.
  Feed("\x1b[H\xa4\xa4\xa4\xe5 BBS\x1b[24;79H\xaf\xb8");
  const QStringList lines = All().split(u'\n');
  ASSERT_EQ(lines.size(), 24);
  EXPECT_EQ(lines[0], QStringLiteral("中文 BBS") + QString(80 - 8, u' '));  // trailing blanks kept
  EXPECT_EQ(lines[1], QString(80, u' '));
  EXPECT_EQ(lines[23], QString(78, u' ') + QStringLiteral("站"));
  EXPECT_EQ(Text()->characterCount(), 24 * 80 - 3 + 23);
  EXPECT_EQ(Text()->text(0, 2), QStringLiteral("中文"));
}

TEST_F(AccessibleTest, LineAtOffsetAndCaretOffsetFollowTheHost) {
  ASSERT_TRUE(Text());
  Feed("\x1b[H\xa4\xa4\xa4\xe5 BBS\r\n\xa4@\xa4G\xa4T ABC");  // 中文 BBS / 一二三 ABC
  const int row1 = 78 + 1;                                    // row 0 holds 78 units and its "\n"
  int start = -1, end = -1;
  EXPECT_EQ(Text()->textAtOffset(row1 + 4, QAccessible::LineBoundary, &start, &end).trimmed(),
            QStringLiteral("一二三 ABC"));
  EXPECT_EQ(start, row1);
  EXPECT_GE(end, row1 + 77);
  EXPECT_LE(end, row1 + 78);  // with or without its "\n"

  struct CaretCase {
    const char* move;
    int offset;
  };
  for (const CaretCase c : {CaretCase{"\x1b[1;1H", 0},
                            {"\x1b[1;6H", 3},              // past 中文 and the blank
                            {"\x1b[2;4H", row1 + 2},       // the second half of 二 counts nothing
                            {"\x1b[3;5H", row1 + 77 + 1 + 4}}) {
    Feed(c.move);
    EXPECT_EQ(Text()->cursorPosition(), c.offset) << c.move + 1;
  }
}

std::vector<QAccessible::Event>* recorded = nullptr;

// Qt passes events on only while a reader listens: on the offscreen platform never, so
// this runs for real under Xvfb with the accessibility bus (view_accessible_xvfb).
TEST_F(AccessibleTest, ChangedRowsAndTheCaretAreToldOncePerTurn) {
  if (QGuiApplication::platformName() == QStringLiteral("offscreen"))
    GTEST_SKIP() << "no accessibility bridge offscreen: view_accessible_xvfb runs this";
  ASSERT_TRUE(Text());  // a reader asks for the terminal first
  ASSERT_TRUE(WaitFor([] { return QAccessible::isActive(); }));
  std::vector<QAccessible::Event> events;
  recorded = &events;
  const auto previous = QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
    if (recorded && event->object() && qobject_cast<TQuillmereTelnet*>(event->object()))
      recorded->push_back(event->type());
  });
  auto count = [&](QAccessible::Event type) { return std::count(events.begin(), events.end(), type); };

  for (char c : std::string("hello")) Read(std::string(1, c));  // five reads in one turn
  QCoreApplication::processEvents();
  EXPECT_EQ(count(QAccessible::TextUpdated), 1);
  EXPECT_EQ(count(QAccessible::TextCaretMoved), 1);
  EXPECT_TRUE(All().startsWith(QStringLiteral("hello ")));

  events.clear();
  Read("\x1b[H");  // the caret moves, no row changes
  QCoreApplication::processEvents();
  EXPECT_EQ(count(QAccessible::TextUpdated), 0);
  EXPECT_EQ(count(QAccessible::TextCaretMoved), 1);

  QAccessible::installUpdateHandler(previous);
  recorded = nullptr;
}

}  // namespace
}  // namespace quill::test
