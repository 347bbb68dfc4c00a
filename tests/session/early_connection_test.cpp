// A connection started before its session exists, as the program does for its first
// site: the session connecting to that address takes it over.
#include <QCoreApplication>
#include <QTcpServer>
#include <gtest/gtest.h>
#include <optional>
#include <utility>

#include "session/early_connection.h"
#include "session_fixture.h"

namespace quill::test {
namespace {

TEST(EarlyConnection, TheSessionTakesItOverWithWhatTheHostSentMeanwhile) {
  LoopbackHost host;
  StartEarlyConnection("127.0.0.1", host.Port());
  ASSERT_TRUE(host.Accept());
  host.Send("\x1b[44mbanner\x1b[m\r\n");

  TelnetSession session;
  session.WriteLangType(TLangType::UTF8);
  session.Connect(QStringLiteral("127.0.0.1"), host.Port(), "", "");
  // Before the event loop waits on anything: the window's first paint comes after this.
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(session.Connected());
  EXPECT_EQ(ScreenRow(session, 0), QStringLiteral("banner"));

  session.SendText(std::string_view("x"));
  EXPECT_EQ(host.Received(1), QByteArray("x"));
  EXPECT_EQ(host.PendingConnections(), 0) << "the host sees one connection";

  // Taken once: another session to the address connects on its own.
  TelnetSession second;
  second.Connect(QStringLiteral("127.0.0.1"), host.Port(), "", "");
  EXPECT_TRUE(WaitFor([&] { return host.PendingConnections() == 1; }));
}

TEST(EarlyConnection, ARefusedOneIsReportedAsTheSessionsOwnWouldBe) {
  uint16_t port = 0;
  {
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    port = closed.serverPort();
  }
  auto refusal = [port](bool early) {
    if (early) StartEarlyConnection("127.0.0.1", port);
    TelnetSession session;
    std::optional<std::pair<TErrorEvent, int>> reported;
    QObject::connect(&session, &TelnetSession::error,
                     [&](TErrorEvent event, int code, const QString&) { reported.emplace(event, code); });
    session.Connect(QStringLiteral("127.0.0.1"), port, "", "");
    EXPECT_TRUE(WaitFor([&] { return reported.has_value(); })) << early;
    EXPECT_FALSE(session.Connected());
    return reported;
  };
  EXPECT_EQ(refusal(true), refusal(false));
}

}  // namespace
}  // namespace quill::test
