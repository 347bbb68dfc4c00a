#pragma once
// Event-loop waiting and a loopback Telnet host played by the test. The application
// object comes from a QtAppEnvironment (qt_app_environment.h).
#include <QByteArray>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>

namespace quill::test {

// Runs the event loop until done() holds or timeoutMs pass; returns done().
bool WaitFor(const std::function<bool()>& done, int timeoutMs = 5000);
// Runs the event loop for ms milliseconds.
void RunEvents(int ms);

// A host on 127.0.0.1 (a free port) that records what the session sends.
class LoopbackHost {
 public:
  LoopbackHost();
  uint16_t Port() const { return server_.serverPort(); }
  // Waits for the session's connection to be accepted.
  bool Accept();
  int PendingConnections();  // accepted or waiting connections beyond the first
  void Send(const QByteArray& bytes);
  // Waits until at least count bytes have arrived; returns all received so far.
  QByteArray Received(int count, int timeoutMs = 5000);
  QByteArray ReceivedSoFar();
  // Waits on the host's socket alone, the session's events not run meanwhile.
  QByteArray ReceivedWithoutEvents(int timeoutMs = 1000);
  void Close();
  bool Connected() const { return peer_ && peer_->state() == QAbstractSocket::ConnectedState; }

 private:
  QTcpServer server_;
  QTcpSocket* peer_ = nullptr;
  QByteArray received_;
};

}  // namespace quill::test
