#include "qt_test_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace quill::test {

bool WaitFor(const std::function<bool()>& done, int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
  }
  return true;
}

void RunEvents(int ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
}

LoopbackHost::LoopbackHost() { server_.listen(QHostAddress::LocalHost, 0); }

bool LoopbackHost::Accept() {
  if (!WaitFor([this] { return server_.hasPendingConnections(); })) return false;
  peer_ = server_.nextPendingConnection();
  return true;
}

int LoopbackHost::PendingConnections() {
  int count = 0;
  while (server_.hasPendingConnections()) {
    delete server_.nextPendingConnection();
    ++count;
  }
  return count;
}

void LoopbackHost::Send(const QByteArray& bytes) {
  peer_->write(bytes);
  peer_->flush();
}

QByteArray LoopbackHost::Received(int count, int timeoutMs) {
  WaitFor([&] { return ReceivedSoFar().size() >= count; }, timeoutMs);
  return received_;
}

QByteArray LoopbackHost::ReceivedSoFar() {
  if (peer_) received_ += peer_->readAll();
  return received_;
}

QByteArray LoopbackHost::ReceivedWithoutEvents(int timeoutMs) {
  if (peer_ && peer_->waitForReadyRead(timeoutMs)) received_ += peer_->readAll();
  return received_;
}

void LoopbackHost::Close() {
  peer_->disconnectFromHost();
  peer_->flush();
}

}  // namespace quill::test
