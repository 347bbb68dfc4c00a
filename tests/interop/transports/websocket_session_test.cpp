// WebSocket sessions against a WebSocket host of the tests' own (ws_peer.py), which
// records every frame it receives: the stream goes in binary frames of at most 1000
// bytes, text frames are ignored with a notice, pings are answered, the host's close
// code and reason are reported, and a host that reads nothing is given up on.
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "qt_test_support.h"
#include "session/session.h"

namespace quill::test {
namespace {

const QString kPeer = QStringLiteral(QM_TRANSPORTS_DIR "/ws_peer.py");

quint16 FreePort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

// ws_peer.py on a free port, stopped by its process id.
struct Peer {
  QTemporaryDir dir;
  quint16 port = FreePort();
  QProcess process;
  QString record = dir.filePath(QStringLiteral("frames"));

  explicit Peer(const QStringList& extra = {}) {
    const QString ready = dir.filePath(QStringLiteral("ready"));
    process.start(QStringLiteral("python3"), QStringList{kPeer, QString::number(port), ready, record} + extra);
    WaitFor([&] { return QFile::exists(ready); }, 10000);
  }
  ~Peer() {
    process.kill();
    process.waitForFinished(5000);
  }
  QStringList Frames() const {
    QFile file(record);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
  }
};

TEST(WebSocketSession, FramesBothWaysTextIgnoredPingAnsweredCloseReported) {
  Peer peer;
  TelnetSession session;
  session.WriteCryptType(TCryptType::WS);
  session.SetWebSocketTarget(QStringLiteral("/bbs?room=1&x=%20"), QStringLiteral("https://bbs.example"));
  QSignalSpy output(&session, &TelnetSession::hostOutput);
  QSignalSpy notices(&session, &TelnetSession::notice);
  QSignalSpy errors(&session, &TelnetSession::error);
  session.Connect(QStringLiteral("127.0.0.1"), peer.port, {}, {});
  ASSERT_TRUE(WaitFor([&] { return output.count() > 0; }, 10000));
  // 2500 bytes in one write, then the word that makes the host close.
  session.SendText(std::string(2500, 'x') + "bye");
  ASSERT_TRUE(WaitFor([&] { return errors.count() > 0; }, 10000));
  EXPECT_EQ(errors[0][2].toString(),
            QStringLiteral("127.0.0.1:%1: the host closed the WebSocket (code 4001): server full, come back later")
                .arg(peer.port));
  ASSERT_EQ(notices.count(), 1);
  EXPECT_TRUE(notices[0][0].toString().contains(QStringLiteral("text frames are ignored")));
  EXPECT_TRUE(WaitFor([&] { return !session.Connected(); }));

  const QStringList frames = peer.Frames();
  ASSERT_FALSE(frames.isEmpty());
  EXPECT_EQ(frames[0], QStringLiteral("origin https://bbs.example"));
  EXPECT_EQ(frames[1], QStringLiteral("path /bbs?room=1&x=%20"));  // the query as written, not escaped
  EXPECT_TRUE(frames.contains(QStringLiteral("pong 13")));  // the ping's payload came back
  int sent = 0, largest = 0;
  for (const QString& line : frames) {
    if (!line.startsWith(QStringLiteral("binary "))) continue;
    const int size = line.mid(7).toInt();
    sent += size;
    largest = std::max(largest, size);
  }
  EXPECT_EQ(sent, 2503);
  EXPECT_EQ(largest, 1000);
}

TEST(WebSocketSession, HostThatReadsNothingIsGivenUpOn) {
  Peer peer({QStringLiteral("deaf")});
  TelnetSession session;
  session.WriteCryptType(TCryptType::WS);
  session.SetStallTimeout(std::chrono::milliseconds(1000));
  QSignalSpy output(&session, &TelnetSession::hostOutput);
  QSignalSpy errors(&session, &TelnetSession::error);
  session.Connect(QStringLiteral("127.0.0.1"), peer.port, {}, {});
  ASSERT_TRUE(WaitFor([&] { return output.count() > 0; }, 10000));
  // Far more than the system's buffers take: the rest waits unsent, and reading stops.
  for (int i = 0; i < 64 && errors.isEmpty(); ++i) {
    session.SendText(std::string(256 * 1024, 'y'));
    RunEvents(20);
  }
  ASSERT_TRUE(WaitFor([&] { return errors.count() > 0; }, 10000));
  EXPECT_TRUE(errors[0][2].toString().contains(QStringLiteral("has not read what was sent")))
      << errors[0][2].toString().toStdString();
  EXPECT_FALSE(session.Connected());
}

}  // namespace
}  // namespace quill::test
