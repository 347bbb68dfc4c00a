// A host's output that has arrived in one burst is taken in by one read event, not one
// trip through the event loop for every few reads.
#include <QCoreApplication>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include <sys/ioctl.h>

#include <chrono>
#include <thread>

#include "session_fixture.h"

namespace quill::test {
namespace {

using ReadBurst = ConnectedSession;

// Bytes that have arrived at a socket and wait to be read.
int Waiting(const QTcpSocket& socket) {
  int count = 0;
  ioctl(int(socket.socketDescriptor()), FIONREAD, &count);
  return count;
}

TEST_F(ReadBurst, ABurstThatHasArrivedIsShownAfterOnePassOfTheEventLoop) {
  auto* socket = session.findChild<QTcpSocket*>(QString(), Qt::FindDirectChildrenOnly);
  ASSERT_NE(socket, nullptr);
  socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4 << 20);
  QByteArray burst;
  while (burst.size() < (256 << 10)) burst += "0123456789 filler text of a long listing\r\n";
  burst += "\x1b[2J\x1b[Hlast screen";

  host.Send(burst);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (Waiting(*socket) < burst.size() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the session's events not run
  ASSERT_EQ(Waiting(*socket), burst.size());

  QCoreApplication::processEvents();
  EXPECT_EQ(Row(0).toStdString(), "last screen");
}

}  // namespace
}  // namespace quill::test
