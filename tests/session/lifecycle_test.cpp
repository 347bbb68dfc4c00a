// Connect, Disconnect, the socket's events and the properties.
#include <QSignalSpy>

#include "session_fixture.h"

namespace quill::test {
namespace {

using Lifecycle = ConnectedSession;

TEST_F(Lifecycle, ConnectEventShowsCaretAndStartsTheBlinkTimer) {
  EXPECT_TRUE(session.CaretShown());
  ASSERT_NE(session.BlinkTimer(), nullptr);
  EXPECT_TRUE(session.BlinkTimer()->Running());
}

TEST_F(Lifecycle, SecondConnectChangesNothing) {
  const TThreadedTimer* timer = session.BlinkTimer();
  QSignalSpy connects(&session, &TelnetSession::connected);
  session.Connect(QStringLiteral("127.0.0.1"), host.Port(), "", "");
  RunEvents(100);
  EXPECT_EQ(host.PendingConnections(), 0);
  EXPECT_EQ(session.BlinkTimer(), timer);
  EXPECT_EQ(connects.count(), 0);
  EXPECT_TRUE(session.Connected());
}

TEST_F(Lifecycle, DisconnectReportsBeforeItReturnsAndStopsTheTimer) {
  const uint8_t text[] = "hello";
  session.Core().Receive(text, 5);
  QSignalSpy disconnects(&session, &TelnetSession::disconnected);
  QSignalSpy caret(&session, &TelnetSession::caretShownChanged);
  session.Disconnect();
  EXPECT_EQ(disconnects.count(), 1);
  ASSERT_EQ(caret.count(), 1);
  EXPECT_FALSE(caret.at(0).at(0).toBool());
  EXPECT_FALSE(session.Connected());
  EXPECT_EQ(session.BlinkTimer(), nullptr);
  EXPECT_EQ(Row(0), QString());  // the caret was shown: the screen is reset
  EXPECT_TRUE(WaitFor([this] { return host.ReceivedSoFar().isEmpty() && !host.Connected(); }));
}

TEST_F(Lifecycle, HostClosingDisconnectsAndTheTimerStays) {
  QSignalSpy disconnects(&session, &TelnetSession::disconnected);
  host.Close();
  ASSERT_TRUE(WaitFor([&] { return disconnects.count() == 1; }));
  EXPECT_FALSE(session.Connected());
  ASSERT_NE(session.BlinkTimer(), nullptr);  // Disconnect does nothing now; the timer runs on
  session.Disconnect();
  EXPECT_NE(session.BlinkTimer(), nullptr);
  EXPECT_EQ(disconnects.count(), 1);
}

TEST(SessionIdle, DisconnectWhenIdleDoesNothing) {
  TelnetSession session;
  QSignalSpy disconnects(&session, &TelnetSession::disconnected);
  QSignalSpy errors(&session, &TelnetSession::error);
  session.Disconnect();
  RunEvents(20);
  EXPECT_EQ(disconnects.count(), 0);
  EXPECT_EQ(errors.count(), 0);
  EXPECT_EQ(session.BlinkTimer(), nullptr);
}

TEST(SessionIdle, ConnectWhileConnectingIsRefused) {
  LoopbackHost host;
  TelnetSession session;
  session.Connect(QStringLiteral("127.0.0.1"), host.Port(), "", "");
  session.Connect(QStringLiteral("127.0.0.1"), host.Port(), "", "");  // before the connect event
  ASSERT_TRUE(host.Accept());
  ASSERT_TRUE(WaitFor([&] { return session.Connected(); }));
  RunEvents(100);
  EXPECT_EQ(host.PendingConnections(), 0);
}

// Failures to connect reach the error signal; no connect or disconnect event is reported.
TEST(SessionIdle, FailedConnectionsReportTheirReason) {
  struct Case {
    QString host;
    TErrorEvent event;
    QString says;
  };
  uint16_t closedPort;
  {
    LoopbackHost gone;
    closedPort = gone.Port();
  }
  const Case cases[] = {{QStringLiteral("127.0.0.1"), TErrorEvent::eeConnect, QStringLiteral("refused")},
                        {QStringLiteral("no-such-host.invalid"), TErrorEvent::eeLookup, QStringLiteral("not found")}};
  for (const Case& c : cases) {
    TelnetSession session;
    QSignalSpy errors(&session, &TelnetSession::error);
    QSignalSpy connects(&session, &TelnetSession::connected);
    QSignalSpy disconnects(&session, &TelnetSession::disconnected);
    session.Connect(c.host, closedPort, "", "");
    ASSERT_TRUE(WaitFor([&] { return errors.count() > 0; }, 20000)) << c.host.toStdString();
    EXPECT_EQ(errors.at(0).at(0).value<TErrorEvent>(), c.event) << c.host.toStdString();
    const QString message = errors.at(0).at(2).toString();
    EXPECT_TRUE(message.contains(c.host) && message.contains(c.says, Qt::CaseInsensitive)) << message.toStdString();
    EXPECT_EQ(connects.count(), 0);
    EXPECT_EQ(disconnects.count(), 0);
    EXPECT_FALSE(session.Connected());
  }
}

TEST_F(Lifecycle, PropertyWritersStoreAndLeaveTheScreenAlone) {
  const uint8_t text[] = "\xe4\xb8\xad";  // 中 in UTF-8
  session.Core().Receive(text, 3);
  const QString before = Row(0);
  session.WriteLangType(TLangType::Big5);
  session.WriteChineseTrans(true);
  session.WriteLocalEcho(true);
  session.WriteAutoWrap(false);
  session.WriteCryptType(TCryptType::SSL);
  EXPECT_EQ(session.LangType(), TLangType::Big5);
  EXPECT_TRUE(session.ChineseTrans());
  EXPECT_TRUE(session.LocalEcho());
  EXPECT_FALSE(session.AutoWrap());
  EXPECT_EQ(session.CryptType(), TCryptType::SSL);
  EXPECT_EQ(Row(0), QStringLiteral("中"));
  EXPECT_EQ(Row(0), before);
}

TEST(SessionIdle, DestroyingAConnectedSessionReportsNothing) {
  LoopbackHost host;
  auto session = std::make_unique<TelnetSession>();
  session->Connect(QStringLiteral("127.0.0.1"), host.Port(), "", "");
  ASSERT_TRUE(host.Accept());
  ASSERT_TRUE(WaitFor([&] { return session->Connected(); }));
  int reports = 0;
  QObject::connect(session.get(), &TelnetSession::disconnected, [&] { ++reports; });
  QObject::connect(session.get(), &TelnetSession::repaintAll, [&] { ++reports; });
  session.reset();
  RunEvents(50);
  EXPECT_EQ(reports, 0);
  EXPECT_TRUE(WaitFor([&] { return !host.Connected(); }));
}

}  // namespace
}  // namespace quill::test
