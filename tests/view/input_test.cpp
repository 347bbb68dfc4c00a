// Keys, input method text, paste, the wheel and right-button panning.
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "view_fixture.h"

namespace quill::test {
namespace {

void Key(QWidget& w, int key, Qt::KeyboardModifiers mods, const QString& text) {
  QKeyEvent event(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(&w, &event);
}

class InputTest : public ConnectedViewTest {
 protected:
  // Waits for the host to have `bytes` and nothing more after a closing marker.
  QByteArray Sent(const QByteArray& expected) {
    Key(view, Qt::Key_NumberSign, Qt::NoModifier, QStringLiteral("#"));
    return host.Received(expected.size() + 1).chopped(1);
  }
};

TEST_F(InputTest, KeysSendTheirSequencesOrCharacters) {
  struct KeyCase {
    int key;
    Qt::KeyboardModifiers mods;
    const char16_t* text;  // as the platform gives it
    QByteArray sent;
  };
  const KeyCase cases[] = {
      {Qt::Key_Up, Qt::NoModifier, u"", "\x1b[A"},
      {Qt::Key_Up, Qt::ShiftModifier, u"", ""},
      {Qt::Key_Left, Qt::ControlModifier, u"", ""},
      {Qt::Key_PageUp, Qt::NoModifier, u"", "\x1b[I"},
      {Qt::Key_PageDown, Qt::NoModifier, u"", "\x1b[G"},
      {Qt::Key_Home, Qt::NoModifier, u"", "\x1b[H"},
      {Qt::Key_End, Qt::NoModifier, u"", "\x1b[F"},
      {Qt::Key_Insert, Qt::NoModifier, u"", "\x1b[L"},
      {Qt::Key_Delete, Qt::NoModifier, u"\x7f", "\x7f"},  // once, though it has a character too
      {Qt::Key_F1, Qt::NoModifier, u"", "\x1b[M"},
      {Qt::Key_F12, Qt::NoModifier, u"", "\x1b[X"},
      {Qt::Key_A, Qt::NoModifier, u"a", "a"},
      {Qt::Key_C, Qt::ControlModifier, u"\x03", "\x03"},
      {Qt::Key_X, Qt::AltModifier, u"x", ""},
      {Qt::Key_Backspace, Qt::NoModifier, u"\b", "\b"},
      {Qt::Key_Tab, Qt::NoModifier, u"\t", "\t"},
      {Qt::Key_Escape, Qt::NoModifier, u"\x1b", "\x1b"},
      {Qt::Key_Return, Qt::NoModifier, u"\r", "\r"},
      {Qt::Key_Enter, Qt::KeypadModifier, u"\r", "\r"},
      {Qt::Key_unknown, Qt::NoModifier, u"中", "\xa4\xa4"},  // Big5
      {Qt::Key_unknown, Qt::NoModifier, u"é", "\xe9"},       // up to U+00FF: its Latin-1 byte
  };
  QByteArray expected;
  for (const KeyCase& c : cases) {
    Key(view, c.key, c.mods, QString::fromUtf16(c.text));
    Key(view, Qt::Key_Slash, Qt::NoModifier, QStringLiteral("/"));
    expected += c.sent + "/";
  }
  EXPECT_EQ(Sent(expected), expected);
  EXPECT_TRUE(view.hasFocus());  // Tab did not move the focus away
}

// The host shows "a中b" in Big5; the cursor goes to each edge of 中.
TEST_F(InputTest, DoubleByteCursorSendsTwiceOverAChineseCharacter) {
  view.WriteLangType(TLangType::Big5);
  Feed("a\xA4\xA4" "b");
  const auto press = [&](int col, int key, const QString& text) {
    Term().FCursorCol = col;
    Key(view, key, Qt::NoModifier, text);
  };
  const auto pressAll = [&] {
    press(3, Qt::Key_Left, {});
    press(3, Qt::Key_Backspace, QStringLiteral("\b"));
    press(1, Qt::Key_Right, {});
    press(1, Qt::Key_Delete, QStringLiteral("\x7f"));
    press(4, Qt::Key_Left, {});  // after b
    press(0, Qt::Key_Backspace, QStringLiteral("\b"));  // first column
  };
  EXPECT_FALSE(view.DoubleByteCursor());
  pressAll();
  view.WriteDoubleByteCursor(true);
  pressAll();
  const QByteArray once = "\x1b[D\b\x1b[C\x7f\x1b[D\b";
  const QByteArray twice = "\x1b[D\x1b[D\b\b\x1b[C\x1b[C\x7f\x7f\x1b[D\b";
  EXPECT_EQ(Sent(once + twice), once + twice);
}

TEST_F(InputTest, EnterEndsTheLocalEchoLineOnce) {
  view.WriteLocalEcho(true);
  Key(view, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  Key(view, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
  EXPECT_TRUE(host.Received(1, 200).isEmpty());  // collected, not sent
  Key(view, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  view.WriteLocalEcho(false);
  EXPECT_EQ(Sent("ab\r\n"), "ab\r\n");
  EXPECT_EQ(Term().Cell(Term().RingIndex(0), 0).ch.code, u'a');  // shown on the screen
}

TEST_F(InputTest, InputMethodCommitsAreTypedAndPreeditIsOnlyShown) {
  Feed("\x1b[5;10H");
  EXPECT_EQ(view.inputMethodQuery(Qt::ImEnabled).toBool(), true);
  EXPECT_EQ(view.inputMethodQuery(Qt::ImCursorRectangle).toRect(), CellRect(9, 4));
  const QImage before = Picture();
  QInputMethodEvent preedit(QStringLiteral("zhong"), {});
  QApplication::sendEvent(&view, &preedit);
  EXPECT_NE(Picture().copy(CellRect(9, 4, 5)), before.copy(CellRect(9, 4, 5)));  // shown at the caret
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("中文"));
  QApplication::sendEvent(&view, &commit);
  EXPECT_EQ(Sent("\xa4\xa4\xa4\xe5"), "\xa4\xa4\xa4\xe5");
  EXPECT_EQ(Picture(), before);  // the pre-edit text is gone
}

TEST_F(InputTest, PasteSendsTheClipboardTextInTheSessionsCharacterSet) {
  QGuiApplication::clipboard()->setText(QStringLiteral("ab中\r\nc"));
  view.PasteFromClipboard();
  EXPECT_EQ(Sent("ab\xa4\xa4\r\nc"), "ab\xa4\xa4\r\nc");
}

TEST_F(InputTest, ReadEventDropsTheSelection) {
  view.SelectAll();
  EXPECT_TRUE(view.HasSelection());
  host.Send("x");
  EXPECT_TRUE(WaitFor([this] { return !view.HasSelection(); }));
}

// A widget with scroll-back, its view on the live screen.
struct Scrolled {
  Scrolled() {
    view.setFont(PixelFont(QStringLiteral("Noto Sans Mono CJK TC"), 16));
    const std::string_view line = "line\r\n";
    for (int i = 0; i < 64; ++i)
      view.Session().Core().Receive(reinterpret_cast<const uint8_t*>(line.data()), int(line.size()));
    live = Term().FOrigin;
  }
  Terminal& Term() { return view.Session().Core().Term(); }
  int LinesBack() { return live - Term().View().Origin(); }
  void Wheel(QPoint angle, QPoint pixels, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWheelEvent event(QPointF(10, 10), QPointF(10, 10), pixels, angle, Qt::NoButton, mods, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &event);
  }
  void Mouse(QEvent::Type type, Qt::MouseButton button, QPoint cell) {
    const QPointF pos(cell.x() * view.CellWidth() + 1, cell.y() * view.CellHeight() + 1);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, pos, view.mapToGlobal(pos), button, held, Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
  }

  TQuillmereTelnet view;
  int live = 0;
};

TEST(ScrollTest, WheelNotchesAddUpAndScrollByThePlatformsLines) {
  QApplication::setWheelScrollLines(3);
  struct WheelCase {
    std::vector<int> deltas;
    Qt::KeyboardModifiers mods;
    int linesBack;  // -1: all the scroll-back
  };
  const WheelCase cases[] = {
      {{120}, Qt::NoModifier, 3},
      {{120}, Qt::ControlModifier, 24},
      {{60}, Qt::NoModifier, 0},
      {{60, 60}, Qt::NoModifier, 3},          // two half notches are one notch
      {{40, 40, 40, 40}, Qt::NoModifier, 3},  // the rest waits for more
      {{120, -120}, Qt::NoModifier, 0},       // towards the user: newer lines
      {{-120}, Qt::NoModifier, 0},            // not past the live screen
      {{1200, 1200}, Qt::NoModifier, -1},     // not past the oldest line
  };
  for (const WheelCase& c : cases) {
    Scrolled s;  // each case starts without a rest
    ASSERT_GE(s.live, 30);
    for (const int d : c.deltas) s.Wheel({0, d}, {}, c.mods);
    EXPECT_EQ(s.LinesBack(), c.linesBack < 0 ? s.live : c.linesBack) << c.deltas.size() << " deltas";
  }
  // Pixel deltas (touchpads): a line per row height, halves added up.
  Scrolled s;
  const int half = s.view.CellHeight() / 2;
  s.Wheel({}, {0, half});
  EXPECT_EQ(s.LinesBack(), 0);
  s.Wheel({}, {0, s.view.CellHeight() - half});
  EXPECT_EQ(s.LinesBack(), 1);
}

TEST(ScrollTest, RightButtonDragsTheViewWithinItsLimitsAndMiddleButtonReturns) {
  Scrolled s;
  s.Mouse(QEvent::MouseButtonPress, Qt::RightButton, {40, 10});
  s.Mouse(QEvent::MouseMove, Qt::RightButton, {30, 15});  // left and down: later columns, older lines
  EXPECT_EQ(s.Term().View().Col(), 10);
  EXPECT_EQ(s.LinesBack(), 5);
  s.Mouse(QEvent::MouseMove, Qt::RightButton, {-300, 10});
  EXPECT_EQ(s.Term().View().Col(), 240);
  s.Mouse(QEvent::MouseMove, Qt::RightButton, {200, 10});
  EXPECT_EQ(s.Term().View().Col(), 0);
  s.Mouse(QEvent::MouseMove, Qt::RightButton, {60, -200});  // not past the live screen
  EXPECT_EQ(s.LinesBack(), 0);
  s.Mouse(QEvent::MouseMove, Qt::RightButton, {60, 20});
  s.Mouse(QEvent::MouseButtonRelease, Qt::RightButton, {60, 20});
  EXPECT_FALSE(s.Term().View().Panning());
  EXPECT_EQ(s.Term().View().Col(), 0);
  EXPECT_EQ(s.LinesBack(), 10);
  s.Mouse(QEvent::MouseMove, Qt::NoButton, {0, 0});  // released: the view stays
  EXPECT_EQ(s.LinesBack(), 10);
  s.Term().View().ShowColumn(7);
  s.Mouse(QEvent::MouseButtonPress, Qt::MiddleButton, {1, 1});
  EXPECT_EQ(s.LinesBack(), 0);
  EXPECT_EQ(s.Term().View().Col(), 0);
}

}  // namespace
}  // namespace quill::test
