// A host that floods the session with requests and does not read the answers: the
// session stops reading while too much waits to be sent, goes on when the host reads,
// and gives up on a host that reads nothing for the stall time.
#include <QSignalSpy>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "qt_test_support.h"
#include "session/session.h"

namespace quill::test {
namespace {

// The host's end as a plain non-blocking socket with small buffers, so that what it does
// not read soon backs up into the session's own queue. (Not below the loopback segment
// size: a smaller window stalls the sender for its zero-window probes.)
class UnreadingHost {
 public:
  UnreadingHost() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    const int small = 65536;  // both taken over by the accepted socket
    ::setsockopt(listener_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    ::setsockopt(listener_, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length);
    ::listen(listener_, 1);
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  ~UnreadingHost() {
    if (peer_ >= 0) ::close(peer_);
    ::close(listener_);
  }
  UnreadingHost(const UnreadingHost&) = delete;
  UnreadingHost& operator=(const UnreadingHost&) = delete;

  uint16_t Port() const { return port_; }
  bool Accept() {
    return WaitFor([this] {
      peer_ = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK);
      return peer_ >= 0;
    });
  }
  // Sends what the connection takes of bytes[sent..] now; returns the new sent.
  size_t SendSome(const std::string& bytes, size_t sent) {
    const ssize_t n = ::send(peer_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    return n > 0 ? sent + size_t(n) : sent;
  }
  // Sends, running the session meanwhile, until all is sent or nothing more went for
  // half a second; returns the new sent.
  size_t SendWhileTaken(const std::string& bytes, size_t sent) {
    auto stalledSince = std::chrono::steady_clock::now();
    while (sent < bytes.size() && std::chrono::steady_clock::now() - stalledSince < std::chrono::milliseconds(500)) {
      const size_t before = sent;
      sent = SendSome(bytes, sent);
      if (sent != before) stalledSince = std::chrono::steady_clock::now();
      RunEvents(5);
    }
    return sent;
  }
  void SetReceiveBuffer(int size) { ::setsockopt(peer_, SOL_SOCKET, SO_RCVBUF, &size, sizeof size); }
  // Reads what has arrived.
  std::string Read() {
    std::string bytes;
    char chunk[65536];
    ssize_t n;
    while ((n = ::recv(peer_, chunk, sizeof chunk, 0)) > 0) bytes.append(chunk, size_t(n));
    return bytes;
  }

 private:
  int listener_ = -1;
  int peer_ = -1;
  uint16_t port_ = 0;
};

const std::string kRefusedRequest = "\xFF\xFD\x1F";  // IAC DO 31: answered IAC WONT 31, each time
const std::string kRefusal = "\xFF\xFC\x1F";

std::string Repeated(const std::string& part, size_t times) {
  std::string all;
  all.reserve(part.size() * times);
  for (size_t i = 0; i < times; ++i) all += part;
  return all;
}

class UnsentOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    session.Connect(QStringLiteral("127.0.0.1"), host.Port(), "", "");
    ASSERT_TRUE(host.Accept());
    ASSERT_TRUE(WaitFor([this] { return session.Connected(); }));
    // The system's own buffers kept small too: the session's queue shows at once.
    socket()->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, 65536);
    socket()->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 131072);
  }
  QTcpSocket* socket() { return session.findChild<QTcpSocket*>(QString(), Qt::FindDirectChildrenOnly); }

  UnreadingHost host;
  TelnetSession session;
  // 3 MiB of requests: far more than the session lets wait and the buffers hold.
  const std::string flood = Repeated(kRefusedRequest, 1 << 20);
};

TEST_F(UnsentOutput, ReadingStopsWhileAnswersWaitAndGoesOnWhenTheHostReads) {
  size_t sent = host.SendWhileTaken(flood, 0);
  // The host could not send it all: the session stopped taking it, with the answers of
  // at most one more read beyond the bound waiting.
  EXPECT_LT(sent, flood.size());
  EXPECT_LE(socket()->bytesToWrite(), TelnetSession::kMaxUnsent + SessionCore::kMaxRead);
  EXPECT_TRUE(session.Connected());

  // Once the host reads, every request gets its answer.
  host.SetReceiveBuffer(1 << 20);
  std::string answers;
  WaitFor([&] {
    answers += host.Read();
    sent = host.SendSome(flood, sent);
    return answers.size() >= flood.size();
  }, 20000);
  EXPECT_EQ(sent, flood.size());
  ASSERT_EQ(answers.size(), flood.size());
  EXPECT_TRUE(answers == Repeated(kRefusal, flood.size() / kRefusedRequest.size()));
  EXPECT_TRUE(session.Connected());
}

TEST_F(UnsentOutput, HostThatNeverReadsIsDisconnectedWithTheReason) {
  session.SetStallTimeout(std::chrono::milliseconds(300));
  QSignalSpy errors(&session, &TelnetSession::error);
  QSignalSpy disconnects(&session, &TelnetSession::disconnected);
  host.SendWhileTaken(flood, 0);
  ASSERT_TRUE(WaitFor([&] { return errors.count() == 1; }));
  EXPECT_EQ(errors.at(0).at(1).toInt(), kSessionError);
  EXPECT_EQ(errors.at(0).at(2).toString(),
            QStringLiteral("The host has not read what was sent to it for 0.3 seconds; connection closed."));
  EXPECT_EQ(disconnects.count(), 1);
  EXPECT_FALSE(session.Connected());
}

}  // namespace
}  // namespace quill::test
