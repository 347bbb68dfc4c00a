// Flow towards the host. A host that keeps asking for answers (Telnet options, SSH
// requests) and never reads them would make the session queue answers without end, so
// the session stops reading from it while too much waits to be sent, and gives up on a
// host that reads none of it for a while.
#include <QSslSocket>

#include "session/session.h"
#include "session/websocket_link.h"

namespace quill {

// TLS output waits twice: before encryption and after it.
qint64 TelnetSession::UnsentBytes() const {
  if (FWebSocket) return link_->UnsentBytes();
  const QSslSocket* tls = TlsSocket();
  return FClientSocket->bytesToWrite() + (tls ? tls->encryptedBytesToWrite() : 0);
}

bool TelnetSession::ReadingHeld() const { return FHostKeyPending || UnsentBytes() > kMaxUnsent; }

// After a read event: received bytes held back by unsent output start the clock.
void TelnetSession::WatchHeldOutput() {
  if (!FConnected || stallTimer_.isActive() || UnsentBytes() <= kMaxUnsent) return;
  if ((FWebSocket ? link_->BytesAvailable() : FClientSocket->bytesAvailable()) > 0) stallTimer_.start(stallTimeout_);
}

void TelnetSession::HandleBytesWritten() {
  if (!stallTimer_.isActive()) return;
  if (UnsentBytes() > kMaxUnsent) {
    stallTimer_.start(stallTimeout_);  // the host took some: it gets the full time again
    return;
  }
  stallTimer_.stop();
  ResumeReading();
}

void TelnetSession::HandleOutputStalled() {
  if (!FConnected) return;
  CloseSocket();
  emit error(TErrorEvent::eeGeneral, kSessionError,
             QStringLiteral("The host has not read what was sent to it for %1 seconds; connection closed.")
                 .arg(double(stallTimeout_.count()) / 1000.0));
}

// Bytes left in the socket get no new readyRead: the read event is run again, from the
// event loop (never inside a write or an answer to a dialog).
void TelnetSession::ResumeReading() {
  QMetaObject::invokeMethod(this, [this] { HandleReadEvent(); }, Qt::QueuedConnection);
}

}  // namespace quill
