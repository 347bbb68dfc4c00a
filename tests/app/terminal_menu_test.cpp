// The Terminal menu follows the page in front: its marks, Ctrl+Tab between pages, zoom.
#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QApplication>
#include <QHostAddress>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include "app/menu_pictures.h"
#include "app/settings_store.h"
#include "view/quillmere_telnet.h"
#include "widget_test_support.h"

namespace quill::test {
namespace {

QTabWidget* Tabs(TTelnetForm& form) { return form.findChild<QTabWidget*>(QStringLiteral("PageExtControl1")); }

// Shown and active: window shortcuts reach only the active window.
std::unique_ptr<TTelnetForm> ActiveForm(FormFixture& fixture) {
  auto form = fixture.MakeForm();
  form->show();
  form->activateWindow();
  return QTest::qWaitForWindowActive(form.get()) ? std::move(form) : nullptr;
}

QString Picture(const QAction* item) {
  const QImage shown = item->icon().pixmap(16, 16).toImage();
  if (shown == MenuPictureIcon(MenuPicture::Tick).pixmap(16, 16).toImage()) return QStringLiteral("tick");
  if (shown == MenuPictureIcon(MenuPicture::Cross).pixmap(16, 16).toImage()) return QStringLiteral("cross");
  return QStringLiteral("none");
}

// What the Terminal menu shows: the character set, echo and wrap pictures, caret, double-byte cursor.
QStringList Marks(const TTelnetForm& form) {
  QStringList marks;
  for (QAction* charset : {form.UTF81, form.Big51, form.GB1, form.Big5UAO1})
    if (charset->isChecked()) marks << charset->text();
  marks << Picture(form.N1) << Picture(form.N2);
  for (QAction* caret : {form.miTermCaretLine, form.miTermCaretBlock})
    if (caret->isChecked()) marks << caret->text();
  marks << (form.DoubleByteCursor1->isChecked() ? QStringLiteral("dbc") : QStringLiteral("-"));
  return marks;
}

TEST(TerminalMenu, MarksFollowThePageInFrontAndCtrlTabCyclesThePages) {
  FormFixture fixture;
  auto form = ActiveForm(fixture);
  ASSERT_TRUE(form);
  form->Big51->trigger();
  form->N1->trigger();
  // A page whose session is connected keeps it, so the next session gets a third page.
  LoopbackHosts hosts;
  TQuillmereTelnet* second = form->NewSessionTab();
  ASSERT_TRUE(second);
  second->Connect(QStringLiteral("127.0.0.1"), hosts.Port());
  ASSERT_TRUE(WaitFor([&] { return second->Connected(); }));
  ASSERT_TRUE(form->NewSessionTab());
  ASSERT_EQ(Tabs(*form)->currentIndex(), 2);
  form->UTF81->trigger();
  form->miTermCaretBlock->trigger();
  form->DoubleByteCursor1->trigger();
  const QStringList first = {"Big5", "tick", "cross", "Under Line(&L)", "-"};
  const QStringList untouched = {"Big5", "cross", "tick", "Under Line(&L)", "-"};
  const QStringList last = {"UTF-8", "cross", "tick", "Block(&B)", "dbc"};
  EXPECT_EQ(Marks(*form), last);

  // Ctrl+Tab forwards round the row, Ctrl+Shift+Tab (Backtab, as X11 sends it) back;
  // the terminal, which has the focus, gets neither.
  struct Step { Qt::Key key; Qt::KeyboardModifiers modifiers; int page; QStringList marks; };
  const Step steps[] = {
      {Qt::Key_Tab, Qt::ControlModifier, 0, first},
      {Qt::Key_Tab, Qt::ControlModifier, 1, untouched},
      {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 0, first},
      {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 2, last},
      {Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, 1, untouched},
  };
  for (const Step& step : steps) {
    form->CurrentSession()->setFocus();
    QTest::keyClick(form->CurrentSession(), step.key, step.modifiers);
    EXPECT_EQ(Tabs(*form)->currentIndex(), step.page) << step.key;
    EXPECT_EQ(Marks(*form), step.marks) << step.page;
  }
  MessageBoxRecorder boxes;  // the disconnect at close
  form->close();
}

TEST(TerminalMenu, AHostThatTurnsEchoOnShowsOnTheFrontPage) {
  FormFixture fixture;
  auto form = fixture.MakeForm();
  QTcpServer host;
  ASSERT_TRUE(host.listen(QHostAddress::LocalHost, 0));
  QTcpSocket* peer = nullptr;
  QObject::connect(&host, &QTcpServer::newConnection, [&] { peer = host.nextPendingConnection(); });
  TQuillmereTelnet* session = form->FirstSession();
  session->Connect(QStringLiteral("127.0.0.1"), host.serverPort());
  ASSERT_TRUE(WaitFor([&] { return peer && session->Connected(); }));
  // WILL ECHO, then WONT ECHO: the host stops echoing, so the session echoes itself.
  peer->write(QByteArray("\xff\xfb\x01", 3));
  ASSERT_TRUE(WaitFor([&] { return peer->bytesAvailable() >= 3; }));  // the session's DO ECHO
  peer->write(QByteArray("\xff\xfc\x01", 3));
  ASSERT_TRUE(WaitFor([&] { return session->LocalEcho(); }));
  EXPECT_EQ(Picture(form->N1), QStringLiteral("tick"));
  MessageBoxRecorder boxes;  // the disconnect at close
  form->close();
}

// Local Echo and Auto Wrap are drawn as pictures; their menu items say the state as a
// check as well, so a screen reader reading the menu can tell it.
TEST(TerminalMenu, EchoAndWrapItemsTellTheirStateAsChecks) {
  FormFixture fixture;
  auto form = fixture.MakeForm();
  QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(form->miTerm);
  ASSERT_TRUE(menu);
  auto checkState = [&](QAction* item) {
    for (int i = 0; i < menu->childCount(); ++i)
      if (menu->child(i)->text(QAccessible::Name) == item->text()) return menu->child(i)->state();
    ADD_FAILURE() << "no accessible item " << item->text().toStdString();
    return QAccessible::State();
  };
  for (int round = 0; round < 2; ++round)
    for (QAction* item : {form->N1, form->N2}) {
      item->trigger();
      const bool tick = Picture(item) == QStringLiteral("tick");
      EXPECT_TRUE(item->isCheckable());
      EXPECT_EQ(item->isChecked(), tick) << item->text().toStdString();
      const QAccessible::State state = checkState(item);
      EXPECT_TRUE(state.checkable);
      EXPECT_EQ(bool(state.checked), tick) << item->text().toStdString();
    }
}

// The window holds the whole terminal of every page, with little more around it.
void ExpectWindowFits(const TTelnetForm& form, const TQuillmereTelnet* session, const char* when) {
  QApplication::processEvents();
  const QRect terminal(session->mapTo(&form, QPoint(0, 0)), session->size());
  EXPECT_TRUE(form.rect().contains(terminal)) << when;
  EXPECT_LT(form.width() - terminal.width(), 40) << when;
  EXPECT_LT(form.height() - terminal.height(), 120) << when;
}

void Press(TTelnetForm& form, Qt::Key key) {
  form.CurrentSession()->setFocus();
  QTest::keyClick(form.CurrentSession(), key, Qt::ControlModifier | Qt::ShiftModifier);
}

TEST(TerminalMenu, ZoomStepsThroughFontSizesWithinTheRangeAndTheWindowFits) {
  FormFixture fixture;
  auto form = ActiveForm(fixture);
  ASSERT_TRUE(form);
  TQuillmereTelnet* session = form->FirstSession();
  ASSERT_EQ(session->font().pixelSize(), 16);  // 12 pt on the 96 dpi test screen
  ASSERT_EQ(session->logicalDpiY(), 96);
  const QSize actual = session->size();
  // Each shortcut as typed with Shift (= - 0) and as Shift makes it (+ _ )).
  struct Step { Qt::Key key; int points; };
  const Step steps[] = {{Qt::Key_Equal, 14}, {Qt::Key_Plus, 16}, {Qt::Key_Underscore, 14}, {Qt::Key_Minus, 12},
                        {Qt::Key_Minus, 11}, {Qt::Key_0, 0}, {Qt::Key_Plus, 14}, {Qt::Key_ParenRight, 0}};
  for (const Step& step : steps) {
    Press(*form, step.key);
    if (step.points) EXPECT_EQ(session->font().pointSize(), step.points) << step.key;
    else EXPECT_EQ(session->font().pixelSize(), 16) << "Actual Size";
    ExpectWindowFits(*form, session, "after a step");
  }
  EXPECT_EQ(session->size(), actual);

  for (int i = 0; i < 20; ++i) form->miTermZoomOut->trigger();
  EXPECT_EQ(session->font().pointSize(), kMinFontSize);
  ExpectWindowFits(*form, session, "smallest");
  for (int i = 0; i < 20; ++i) form->miTermZoomIn->trigger();
  EXPECT_EQ(session->font().pointSize(), kMaxFontSize);
  ExpectWindowFits(*form, session, "largest");
  form->miTermActualSize->trigger();
  EXPECT_EQ(session->size(), actual);
}

TEST(TerminalMenu, ZoomActsOnTheFrontPageAndTheWindowStillHoldsThePageBehind) {
  FormFixture fixture;
  auto form = fixture.MakeForm();
  form->show();
  TQuillmereTelnet* first = form->FirstSession();
  const QFont firstFont = first->font();
  for (int i = 0; i < 3; ++i) form->miTermZoomIn->trigger();
  TQuillmereTelnet* second = form->NewSessionTab();
  ASSERT_TRUE(second);
  for (int i = 0; i < 6; ++i) form->miTermZoomOut->trigger();
  EXPECT_EQ(first->font().pointSize(), 18);
  EXPECT_EQ(second->font().pointSize(), 9);
  Tabs(*form)->setCurrentIndex(0);
  QApplication::processEvents();
  const QRect terminal(first->mapTo(form.get(), QPoint(0, 0)), first->size());
  EXPECT_TRUE(form->rect().contains(terminal));
  form->miTermActualSize->trigger();
  EXPECT_EQ(first->font(), firstFont);
  ExpectWindowFits(*form, first, "both back to small sizes");
}

}  // namespace
}  // namespace quill::test
