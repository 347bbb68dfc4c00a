// The SSH host-key question against the paramiko peer: asked from the event loop, not
// from inside the session's read event (the window's dialog runs an event loop of its
// own), and the session goes on reading once it is answered.
#include <QProcess>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "qt_test_support.h"
#include "session/session.h"

namespace quill::test {
namespace {

const QString kPeerScript = QStringLiteral(QM_PEERS_DIR "/paramiko_peer.sh");

quint16 FreePort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

TEST(HostKeyQuestion, AskedOutsideTheReadEventAndReadingGoesOnAfterTheAnswer) {
  QTemporaryDir dir;
  const quint16 port = FreePort();
  const QString peerDir = dir.filePath(QStringLiteral("peer"));
  QProcess start;
  start.start(kPeerScript, {QStringLiteral("start"), QString::number(port), peerDir, QStringLiteral("--lifetime"),
                            QStringLiteral("60")});
  ASSERT_TRUE(start.waitForFinished(20000) && start.exitCode() == 0) << start.readAllStandardError().toStdString();
  struct StopPeer {
    QString dir;
    ~StopPeer() { QProcess::execute(kPeerScript, {QStringLiteral("stop"), dir}); }
  } stop{peerDir};

  TelnetSession session;
  session.WriteCryptType(TCryptType::SSH);
  session.SetKnownHostsFile(dir.filePath(QStringLiteral("known_hosts")).toStdString());
  session.SetSshAuthOptions(SSHAuthOptions{});
  // readEvent comes from inside the session's read event; the socket's readyRead reaches
  // this later connection only once that has returned.
  bool inReadEvent = false;
  QObject::connect(&session, &TelnetSession::readEvent, [&] { inReadEvent = true; });
  QObject::connect(session.findChild<QTcpSocket*>(QString(), Qt::FindDirectChildrenOnly), &QIODevice::readyRead, [&] { inReadEvent = false; });
  int questions = 0;
  bool askedInsideReadEvent = false;
  QObject::connect(&session, &TelnetSession::hostKeyQuestion, [&] {
    ++questions;
    askedInsideReadEvent = inReadEvent;
    RunEvents(300);  // as long as a user looks at the dialog
    session.AcceptHostKey(false);
  });
  QSignalSpy shells(&session, &TelnetSession::shellOpened);
  session.Connect(QStringLiteral("127.0.0.1"), port, "quilltest", "quill-pass-123");
  ASSERT_TRUE(WaitFor([&] { return shells.count() == 1; }, 20000));
  EXPECT_EQ(questions, 1);
  EXPECT_FALSE(askedInsideReadEvent);
}

}  // namespace
}  // namespace quill::test
