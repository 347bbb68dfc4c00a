// The site runner on a loopback host played by the test: the password never shown,
// and which ends of a session are reconnected.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "qt_test_support.h"
#include "session/session.h"
#include "session/site_runner.h"

namespace quill::test {
namespace {

class SiteRunnerTest : public ::testing::Test {
 protected:
  Site LoopSite() const {
    Site site;
    site.name = "loop";
    site.address = {SiteProtocol::Telnet, "", "127.0.0.1", host.Port()};
    site.lang = TLangType::UTF8;
    site.user = "tester";
    site.reconnect = true;
    return site;
  }
  void Start(std::optional<std::u16string> password = u"s3cret") { Start(LoopSite(), std::move(password)); }
  void Start(const Site& site, std::optional<std::u16string> password) {
    runner = std::make_unique<SiteRunner>(session, site, std::move(password));
    runner->Start();
    ASSERT_TRUE(host.Accept());
    ASSERT_TRUE(WaitFor([this] { return session.Connected(); }));
  }
  // Shows the user-id prompt and waits for the user id.
  void AwaitUserId() {
    host.Send("\xe8\xab\x8b\xe8\xbc\xb8\xe5\x85\xa5\xe4\xbb\xa3\xe8\x99\x9f: ");  // 請輸入代號:
    ASSERT_TRUE(Sent("tester\r"));
  }
  // Waits until the host has received text.
  bool Sent(const QByteArray& text) {
    return WaitFor([&] { return host.ReceivedSoFar().contains(text); });
  }
  QString ScreenText() const {
    const Terminal& term = session.Term();
    QString text;
    for (int row = 0; row < term.FRows; ++row)
      for (int col = 0; col < term.FCols; ++col) text += QChar(term.Cell(term.RingIndex(row), col).ch.code);
    return text;
  }

  LoopbackHost host;
  TelnetSession session;
  std::unique_ptr<SiteRunner> runner;
};

// Typed as keys, the password would be echoed while the session echoes locally.
TEST_F(SiteRunnerTest, PasswordGoesToTheHostButNeverToTheScreen) {
  Start();
  session.WriteLocalEcho(true);
  AwaitUserId();
  host.Send("\r\n\xe8\xab\x8b\xe8\xbc\xb8\xe5\x85\xa5\xe6\x82\xa8\xe7\x9a\x84\xe5\xaf\x86\xe7\xa2\xbc: ");  // 請輸入您的密碼:
  EXPECT_TRUE(Sent("s3cret\r"));
  RunEvents(50);
  EXPECT_FALSE(ScreenText().contains(QStringLiteral("s3cret")));
  EXPECT_TRUE(session.FLineBuffer.empty());
}

TEST_F(SiteRunnerTest, HostClosingWaitsForAReconnectThatEnterSendsAtOnce) {
  Start();
  QSignalSpy waiting(runner.get(), &SiteRunner::reconnectWaiting);
  host.Close();
  ASSERT_TRUE(WaitFor([&] { return waiting.count() == 1; }));
  EXPECT_EQ(waiting.at(0).at(0).toInt(), 1);
  EXPECT_EQ(waiting.at(0).at(1).toInt(), 2);
  EXPECT_TRUE(runner->ReconnectWaiting());
  runner->RetryNow();
  ASSERT_TRUE(host.Accept());  // long before the 2 s
  EXPECT_TRUE(WaitFor([this] { return session.Connected(); }, 1000));
}

TEST_F(SiteRunnerTest, EscCancelsTheWaitingReconnect) {
  Start();
  QSignalSpy cancelled(runner.get(), &SiteRunner::reconnectCancelled);
  host.Close();
  ASSERT_TRUE(WaitFor([this] { return runner->ReconnectWaiting(); }));
  runner->CancelReconnect();
  EXPECT_EQ(cancelled.count(), 1);
  EXPECT_FALSE(runner->ReconnectPending());
  RunEvents(2600);  // past the first attempt's time
  EXPECT_EQ(host.PendingConnections(), 0);
}

// Ends that are never reconnected: the reader's Disconnect, a refused password.
TEST_F(SiteRunnerTest, ReaderDisconnectIsNeverReconnected) {
  Start();
  QSignalSpy waiting(runner.get(), &SiteRunner::reconnectWaiting);
  runner->Disconnect();
  RunEvents(50);
  EXPECT_FALSE(session.Connected());
  EXPECT_EQ(waiting.count(), 0);
  EXPECT_FALSE(runner->ReconnectPending());
}

TEST_F(SiteRunnerTest, RefusedPasswordStopsAutoLoginAndIsNeverReconnected) {
  Start();
  QSignalSpy waiting(runner.get(), &SiteRunner::reconnectWaiting);
  QSignalSpy notices(runner.get(), &SiteRunner::notice);
  AwaitUserId();
  host.Send("\r\n\xe8\xab\x8b\xe8\xbc\xb8\xe5\x85\xa5\xe6\x82\xa8\xe7\x9a\x84\xe5\xaf\x86\xe7\xa2\xbc: ");
  ASSERT_TRUE(Sent("s3cret\r"));
  host.Send("\r\n\xe5\xaf\x86\xe7\xa2\xbc\xe4\xb8\x8d\xe5\xb0\x8d\r\n");  // 密碼不對
  ASSERT_TRUE(WaitFor([&] { return notices.count() == 1; }));
  EXPECT_TRUE(notices.at(0).at(0).toString().startsWith(QStringLiteral("Auto-login stopped")));
  host.Close();
  ASSERT_TRUE(WaitFor([this] { return !session.Connected(); }));
  RunEvents(50);
  EXPECT_EQ(waiting.count(), 0);
  ASSERT_EQ(notices.count(), 2);
  EXPECT_EQ(notices.at(1).at(0).toString(), QStringLiteral("Not reconnecting: the login was refused"));
}

// A host whose prompts no recogniser knows, with its password prompt's text shown early
// and away from the cursor: the site's steps answer each prompt once, in turn.
TEST_F(SiteRunnerTest, LoginStepsAnswerOnlyTheirOwnPrompts) {
  Site site = LoopSite();
  site.loginSteps = {{LoginStepSpec::Kind::Expect, u"Who are you?"},
                     {LoginStepSpec::Kind::Send, u"guest\r"},
                     {LoginStepSpec::Kind::Expect, u"Secret word"},
                     {LoginStepSpec::Kind::Password, {}}};
  site.postLogin = std::u16string(u"m");
  Start(site, u"s3cret");
  QSignalSpy loggedIn(runner.get(), &SiteRunner::loggedIn);
  host.Send("Secret word: ask the sysop\r\n\r\n");
  RunEvents(100);
  EXPECT_EQ(host.ReceivedSoFar(), QByteArray()) << "nothing before the first prompt";
  host.Send("Who are you? ");
  ASSERT_TRUE(Sent("guest\r"));
  RunEvents(100);
  EXPECT_EQ(host.ReceivedSoFar(), "guest\r") << "the password waits for its prompt at the cursor";
  EXPECT_EQ(loggedIn.count(), 0);
  host.Send("\r\nSecret word: ");
  ASSERT_TRUE(WaitFor([&] { return loggedIn.count() == 1; }));
  EXPECT_TRUE(Sent("guest\rs3cret\rm"));
  RunEvents(100);
  EXPECT_EQ(host.ReceivedSoFar(), "guest\rs3cret\rm") << "each step once, then the post-login keys";
}

}  // namespace
}  // namespace quill::test
