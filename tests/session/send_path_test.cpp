// What goes to the host: character sets, the IAC rule, typed text and local echo.
#include <QSignalSpy>

#include "session/host_encoding.h"
#include "session_fixture.h"

namespace quill::test {
namespace {

TEST(HostEncoding, TextInTheSessionsCharacterSet) {
  struct Case {
    std::u16string text;
    TLangType lang;
    bool trans;
    std::string bytes;
  };
  const Case cases[] = {
      {u"中a", TLangType::Big5, false, "\xA4\xA4" "a"},
      {u"国", TLangType::GB, true, "\xB0\xEA"},             // the Big5 code of 國
      {u"国", TLangType::UTF8, true, "\xE5\x9B\xBD"},       // no translation in UTF-8
      {u"中", TLangType::GB, false, "\xD6\xD0"},
      {u"ぁ丗中", TLangType::Big5UAO, false, "\xC6\xE7\x81\x40\xA4\xA4"},
      {u"ぁ丗", TLangType::Big5, false, "??"},                // not in 950
      {u"ぁ国", TLangType::Big5UAO, true, "\xA4\xA1\xB9\xFA"},  // UAO, then on to GB
      {u"가", TLangType::Big5UAO, false, "?"},
      {std::u16string(1, char16_t(0xD800)), TLangType::UTF8, false, "?"},  // lone surrogate
  };
  for (const Case& c : cases) EXPECT_EQ(EncodeForHost(c.text, c.lang, c.trans), c.bytes);
}

TEST(HostEncoding, DoubleIacDoublesOnlyByte255) {
  EXPECT_EQ(DoubleIac("a\xFF" "b\xFF\xFF"), "a\xFF\xFF" "b\xFF\xFF\xFF\xFF");
  EXPECT_EQ(DoubleIac("\xFE\xFD"), "\xFE\xFD");
  EXPECT_EQ(DoubleIac(""), "");
}

using SendPath = ConnectedSession;

TEST_F(SendPath, UserDataHasIacDoubledButRepliesDoNot) {
  session.TypeText(u"a\u00FF");       // a typed ÿ goes out as its Latin-1 byte
  session.SendText(std::string_view("\xFF", 1));
  EXPECT_EQ(host.Received(5), QByteArray("a\xFF\xFF\xFF\xFF"));
  host.Send(QByteArray("\xFF\xFD\x18", 3));  // IAC DO TERMINAL-TYPE
  EXPECT_EQ(host.Received(8).mid(5), QByteArray("\xFF\xFB\x18", 3));  // IAC WILL TERMINAL-TYPE
}

TEST_F(SendPath, ATypedKeyLeavesBeforeTheEventLoopTurns) {
  session.CharMessage(U'x');
  EXPECT_EQ(host.ReceivedWithoutEvents(), QByteArray("x"));
  session.SendText(std::string_view("\x1b[A"));  // a cursor key
  EXPECT_EQ(host.ReceivedWithoutEvents(), QByteArray("x\x1b[A"));
}

TEST_F(SendPath, TypedCharactersUseTheSessionsCharacterSet) {
  session.WriteLangType(TLangType::Big5);
  session.TypeText(u"中a\r");
  EXPECT_EQ(host.Received(4), QByteArray("\xA4\xA4" "a\r"));
}

TEST_F(SendPath, SslSessionSendsOverItsConnection) {
  // CryptType decides the route at every send; SSL sends like Telnet.
  session.WriteCryptType(TCryptType::SSL);
  session.PasteText(u"x\u00FF");
  EXPECT_EQ(host.Received(3), QByteArray("x\xC3\xBF"));
}

TEST_F(SendPath, LocalEchoFollowsTheHostsEchoNegotiation) {
  QSignalSpy echo(&session, &TelnetSession::localEchoChanged);
  host.Send(QByteArray("\xFF\xFC\x01", 3));  // WONT ECHO
  ASSERT_TRUE(WaitFor([&] { return echo.count() == 1; }));
  EXPECT_TRUE(session.LocalEcho());
  host.Send(QByteArray("\xFF\xFB\x01", 3));  // WILL ECHO
  ASSERT_TRUE(WaitFor([&] { return echo.count() == 2; }));
  EXPECT_FALSE(session.LocalEcho());
  EXPECT_EQ(host.Received(6), QByteArray("\xFF\xFE\x01\xFF\xFD\x01", 6));  // DONT ECHO, DO ECHO
}

TEST_F(SendPath, LocalEchoShowsTheLineAndEnterSendsItOnce) {
  session.WriteLocalEcho(true);
  session.TypeText(u"ab\u00FF\r");
  EXPECT_EQ(Row(0), QStringLiteral("abÿ"));
  EXPECT_EQ(host.Received(6), QByteArray("ab\xC3\xBF\r\n"));
  RunEvents(50);
  EXPECT_EQ(host.ReceivedSoFar().size(), 6);
  EXPECT_TRUE(session.FLineBuffer.empty());
}

TEST_F(SendPath, PastedLinesWithLocalEchoAreSentAtEachCR) {
  session.WriteLocalEcho(true);
  session.PasteText(u"l1\r\nl2\r");
  EXPECT_EQ(host.Received(5), QByteArray("l1\nl2"));  // each CR sends the line so far
  EXPECT_EQ(Row(0), QStringLiteral("l1"));
  EXPECT_EQ(Row(1), QStringLiteral("l2"));
}

// A login entry: masked echo, the entry is submitted, and the CR of its Enter key is
// never sent (the SSH channel is not open then).
TEST_F(SendPath, EnterEndingALoginEntrySendsNoCR) {
  QSignalSpy echo(&session, &TelnetSession::localEchoChanged);
  session.WriteLocalEcho(true);
  session.FLoginPending = true;
  session.FMaskInput = true;
  session.TypeText(u"p中");
  EXPECT_EQ(Row(0), QStringLiteral("****"));  // one per UTF-8 byte
  EXPECT_EQ(session.FLineBuffer, "p\xE4\xB8\xAD");
  session.TypeText(u"\r");
  EXPECT_FALSE(session.FLoginPending);
  EXPECT_FALSE(session.LocalEcho());
  EXPECT_FALSE(session.FMaskInput);
  EXPECT_TRUE(session.FLineBuffer.empty());
  ASSERT_EQ(echo.count(), 1);
  session.TypeText(u"x");
  EXPECT_EQ(host.Received(1), QByteArray("x"));
}

// The host shows "a中" in Big5 and leaves the cursor after it.
TEST_F(SendPath, DoubleByteCursorSendsBackspaceTwiceOverAChineseCharacter) {
  session.WriteLangType(TLangType::Big5);
  host.Send(QByteArray("\xFF\xFB\x01" "a\xA4\xA4", 6));  // WILL ECHO: typed keys go out at once
  ASSERT_TRUE(WaitFor([&] { return session.Term().FCursorCol == 3 && !session.LocalEcho(); }));
  session.TypeText(u"\b");
  EXPECT_EQ(session.CursorKeyBytes(CursorKey::Left, "\x1B[D"), "\x1B[D") << "off by default";
  session.WriteDoubleByteCursor(true);
  session.TypeText(u"\b");
  EXPECT_EQ(session.CursorKeyBytes(CursorKey::Left, "\x1B[D"), "\x1B[D\x1B[D");
  EXPECT_EQ(session.CursorKeyBytes(CursorKey::Right, "\x1B[C"), "\x1B[C");
  EXPECT_EQ(host.Received(6), QByteArray("\xFF\xFD\x01\b\b\b", 6));  // DO ECHO, then the keys
}

// On SSH, data typed before the shell opens waits for it (the SSH interop tests see it
// arrive, in order); what does not fit is reported once instead of vanishing.
TEST(SshTypedAhead, WhatDoesNotFitIsReportedOnce) {
  LoopbackHost host;
  TelnetSession session;
  session.WriteCryptType(TCryptType::SSH);
  session.SetKnownHostsFile("/dev/null");
  QSignalSpy alerts(&session, &TelnetSession::alert);
  session.Connect(QStringLiteral("127.0.0.1"), host.Port(), "alice", "s3cret");
  ASSERT_TRUE(host.Accept());
  ASSERT_TRUE(WaitFor([&] { return session.Connected(); }));
  const std::string half(TelnetSession::kMaxTypedAhead / 2, 'x');
  session.SendText(std::string_view(half));
  session.SendText(std::string_view(half));
  EXPECT_EQ(alerts.count(), 0);
  session.TypeText(u"yz");
  ASSERT_EQ(alerts.count(), 1);
  EXPECT_TRUE(alerts.at(0).at(0).toString().contains(QStringLiteral("dropped"))) << alerts.at(0).at(0).toString().toStdString();
  RunEvents(50);
  EXPECT_TRUE(host.ReceivedSoFar().isEmpty());  // the server has not even identified itself
}

TEST_F(SendPath, NothingIsSentAfterTheConnectionEnds) {
  session.Disconnect();
  session.TypeText(u"late\r");
  session.SendText(u"late");
  RunEvents(50);
  EXPECT_TRUE(host.ReceivedSoFar().isEmpty());
}

}  // namespace
}  // namespace quill::test
