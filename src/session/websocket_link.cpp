#include "session/websocket_link.h"

#include <QNetworkRequest>
#include <QWebSocket>
#include <algorithm>

#include "session/session_types.h"

namespace quill {

namespace {

// A client frame's header: two bytes, the length's extension and the mask key.
qint64 FrameOverhead(qsizetype payload) { return 2 + (payload > 125 ? 2 : 0) + 4; }

bool OrdinaryClose(QWebSocketProtocol::CloseCode code) {
  return code == QWebSocketProtocol::CloseCodeNormal || code == QWebSocketProtocol::CloseCodeGoingAway;
}

}  // namespace

WebSocketLink::WebSocketLink(QObject* parent) : QObject(parent) {}

WebSocketLink::~WebSocketLink() {
  if (socket_) {
    socket_->disconnect(this);
    socket_->abort();
  }
}

void WebSocketLink::Open(const QUrl& url, const QString& origin, const QNetworkProxy& proxy,
                         const std::optional<QSslConfiguration>& tls) {
  if (socket_) {
    socket_->disconnect(this);
    socket_->abort();
    socket_.release()->deleteLater();  // it may be inside one of its own signals
  }
  held_.clear();
  readFrom_ = 0;
  unsent_ = 0;
  closing_ = false;
  readPending_ = false;
  // The origin is fixed when the socket is made.
  socket_ = std::make_unique<QWebSocket>(origin);
  QWebSocket* socket = socket_.get();
  socket->setProxy(proxy);
  if (tls) socket->setSslConfiguration(*tls);
  socket->setMaxAllowedIncomingMessageSize(kMaxMessage);
  socket->setMaxAllowedIncomingFrameSize(kMaxMessage);
  connect(socket, &QWebSocket::connected, this, [this] { emit connected(); });
  connect(socket, &QWebSocket::disconnected, this, [this] { HandleDisconnected(); });
  connect(socket, &QWebSocket::binaryFrameReceived, this, [this](const QByteArray& frame) { ReceiveFrame(frame); });
  connect(socket, &QWebSocket::textFrameReceived, this, [this, seen = false](const QString& frame) mutable {
    if (seen) return;  // once per connection: a host sending many would flood the log
    seen = true;
    emit notice(QStringLiteral("the host sent a text frame (%1 characters); text frames are ignored").arg(frame.size()));
  });
  connect(socket, &QWebSocket::bytesWritten, this, [this](qint64 written) {
    // Handshake and control frames count here too: never below nothing.
    unsent_ = std::max<qint64>(0, unsent_ - written);
    emit bytesWritten();
  });
  connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, [this, socket](QAbstractSocket::SocketError error) {
    if (error == QAbstractSocket::RemoteHostClosedError) return;  // the close says the rest
    emit failed(int(error), socket->errorString());
  });
  connect(socket, &QWebSocket::sslErrors, this, &WebSocketLink::sslErrors);
  socket->open(QNetworkRequest(url));
}

bool WebSocketLink::Busy() const { return socket_ && socket_->state() != QAbstractSocket::UnconnectedState; }

void WebSocketLink::ReceiveFrame(const QByteArray& frame) {
  if (BytesAvailable() + frame.size() > kMaxHeld) {
    closing_ = true;
    emit failed(kSessionError, QStringLiteral("the host sent more than %1 bytes the session could not take yet; "
                                              "connection closed").arg(kMaxHeld));
    socket_->abort();
    return;
  }
  if (readFrom_ > 0 && readFrom_ == held_.size()) {
    held_.clear();
    readFrom_ = 0;
  }
  held_.append(frame);
  // Small frames of one network read reach the session as one read event, as a socket's
  // bytes would: the screen is redrawn once for them, not per frame. A burst is handed
  // over as it comes, so that it is never held whole.
  if (BytesAvailable() >= kReadBatch) {
    emit readyRead();
    return;
  }
  if (readPending_) return;
  readPending_ = true;
  QMetaObject::invokeMethod(this, [this] {
    readPending_ = false;
    if (BytesAvailable() > 0) emit readyRead();
  }, Qt::QueuedConnection);
}

qint64 WebSocketLink::Read(char* data, qint64 max) {
  const qint64 n = std::min(max, BytesAvailable());
  std::copy_n(held_.constData() + readFrom_, n, data);
  readFrom_ += qsizetype(n);
  if (readFrom_ == held_.size()) {
    held_.clear();
    readFrom_ = 0;
  }
  return n;
}

void WebSocketLink::Write(const char* data, qint64 count) {
  if (!socket_) return;
  for (qint64 at = 0; at < count; at += kMaxFrame) {
    const qsizetype n = qsizetype(std::min<qint64>(kMaxFrame, count - at));
    socket_->sendBinaryMessage(QByteArray(data + at, n));
    unsent_ += n + FrameOverhead(n);
  }
}

void WebSocketLink::Flush() {
  if (socket_) socket_->flush();
}

void WebSocketLink::Abort() {
  if (!socket_) return;
  closing_ = true;
  socket_->abort();
}

QHostAddress WebSocketLink::PeerAddress() const { return socket_ ? socket_->peerAddress() : QHostAddress(); }

void WebSocketLink::HandleDisconnected() {
  const QWebSocketProtocol::CloseCode code = socket_->closeCode();
  const QString reason = socket_->closeReason();
  if (!closing_ && !OrdinaryClose(code))
    emit failed(kSessionError, QStringLiteral("the host closed the WebSocket (code %1)%2")
                                   .arg(int(code))
                                   .arg(reason.isEmpty() ? QString() : QStringLiteral(": ") + reason));
  else if (!closing_ && !reason.isEmpty())
    emit notice(QStringLiteral("the host closed the WebSocket: %1").arg(reason));
  emit disconnected();
}

}  // namespace quill
