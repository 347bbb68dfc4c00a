// Edit > Find...: the find bar over a page's screen and scroll-back.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include "app/find_bar.h"
#include "view/quillmere_telnet.h"
#include "widget_test_support.h"

namespace quill::test {
namespace {

// A host that sends a page of lines and keeps what the client sends.
class RecordingHost {
 public:
  RecordingHost() {
    server_.listen(QHostAddress::LocalHost);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      socket_ = server_.nextPendingConnection();
      QObject::connect(socket_, &QTcpSocket::readyRead, [this] { received += socket_->readAll(); });
    });
  }
  quint16 Port() const { return server_.serverPort(); }
  bool Send(const QByteArray& bytes) { return socket_ && socket_->write(bytes) == bytes.size(); }

  QByteArray received;

 private:
  QTcpServer server_;
  QTcpSocket* socket_ = nullptr;
};

// 120 UTF-8 lines; "Quillmere 測試" on lines 40 and 100, 中文 on every line.
QByteArray Lines() {
  QByteArray page;
  for (int n = 0; n < 120; ++n) {
    page += QStringLiteral("line %1 中文").arg(n).toUtf8();
    if (n == 40 || n == 100) page += " Quillmere 測試";
    if (n < 119) page += "\r\n";
  }
  return page;
}

TEST(FindBar, TypingFindsEnterStepsEscapeReturnsLiveAndNoKeyReachesTheHost) {
  FormFixture fixture;
  auto form = fixture.MakeForm();
  form->show();
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  RecordingHost host;
  TQuillmereTelnet* view = form->CurrentSession();
  view->WriteLangType(TLangType::UTF8);
  view->Connect(QStringLiteral("127.0.0.1"), host.Port());
  ASSERT_TRUE(WaitFor([&] { return view->Connected() && host.Send(Lines()); }));
  const Terminal& term = view->Session().Term();
  ASSERT_TRUE(WaitFor([&] { return view->Session().Term().FCursorRow == 23 && term.FCursorCol > 8; }));
  view->setFocus();
  QTest::qWait(100);
  const QByteArray before = host.received;

  // Ctrl+Shift+F opens the bar with the focus in it; typing searches.
  QTest::keyClick(view, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
  auto* bar = form->findChild<FindBar*>(QStringLiteral("findBar"));
  ASSERT_TRUE(bar);
  ASSERT_TRUE(bar->isVisible());
  ASSERT_EQ(QApplication::focusWidget(), bar->Edit());
  QTest::keyClicks(bar->Edit(), QStringLiteral("QUILLMERE "));
  bar->Edit()->insert(QStringLiteral("測"));  // as an input method commits it
  ASSERT_EQ(view->Found().Matches().size(), 2u);
  EXPECT_EQ(bar->CountText(), QStringLiteral("1 of 2"));  // the newest, line 100: on the live screen
  EXPECT_EQ(term.View().Origin(), term.FOrigin);

  // Enter: older (line 40, in the scroll-back: the window moves to it), round to the newest.
  const auto shownLine = [&] {
    const int line = view->Found().Matches()[size_t(view->Found().Current())].ringLine;
    for (int row = 0; row < term.FRows; ++row)
      if (term.ViewRingIndex(row) == line) return true;
    return false;
  };
  const struct {
    Qt::KeyboardModifiers modifiers;
    const char* count;
    bool scrolledBack;
  } steps[] = {{Qt::NoModifier, "2 of 2", true},
               {Qt::NoModifier, "1 of 2", false},
               {Qt::ShiftModifier, "2 of 2", true},
               {Qt::ShiftModifier, "1 of 2", false}};
  for (const auto& step : steps) {
    QTest::keyClick(bar->Edit(), Qt::Key_Return, step.modifiers);
    EXPECT_EQ(bar->CountText(), QString::fromLatin1(step.count));
    EXPECT_TRUE(shownLine());
    EXPECT_EQ(term.View().Origin() != term.FOrigin, step.scrolledBack) << step.count;
  }
  QTest::keyClick(bar->Edit(), Qt::Key_Return);  // back in the scroll-back

  // Keys that are not text stay in the bar too.
  QTest::keyClicks(bar->Edit(), QStringLiteral("x"));
  EXPECT_EQ(bar->CountText(), QStringLiteral("Not found"));
  QTest::keyClick(bar->Edit(), Qt::Key_F5);
  QTest::keyClick(bar->Edit(), Qt::Key_Up);
  QTest::keyClick(bar->Edit(), Qt::Key_Backspace);
  EXPECT_EQ(view->Found().Matches().size(), 2u);

  // New host output while the bar is open is searched too.
  ASSERT_TRUE(host.Send(QStringLiteral("\r\nline 120 Quillmere 測試").toUtf8()));
  EXPECT_TRUE(WaitFor([&] { return view->Found().Matches().size() == 3; }));
  EXPECT_TRUE(bar->CountText().endsWith(QStringLiteral(" of 3"))) << bar->CountText().toStdString();

  // Escape: the bar goes, the marks go, the live screen is back and the terminal has the keys.
  QTest::keyClick(bar->Edit(), Qt::Key_Escape);
  EXPECT_FALSE(bar->isVisible());
  EXPECT_TRUE(view->Found().Matches().empty());
  EXPECT_EQ(term.View().Origin(), term.FOrigin);
  EXPECT_EQ(QApplication::focusWidget(), view);
  QTest::qWait(200);
  EXPECT_EQ(host.received, before);  // nothing typed in the bar was sent
  QTest::keyClicks(view, QStringLiteral("z"));
  EXPECT_TRUE(WaitFor([&] { return host.received == before + "z"; })) << host.received.toStdString();
}

}  // namespace
}  // namespace quill::test
