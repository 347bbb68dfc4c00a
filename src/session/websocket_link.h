#pragma once
// A Telnet byte stream carried in WebSocket binary frames, read and written like a
// socket by the session. Text frames carry nothing of the stream and are dropped.
#include <QByteArray>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QObject>
#include <QSslConfiguration>
#include <QSslError>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>

class QWebSocket;

namespace quill {

class WebSocketLink final : public QObject {
  Q_OBJECT

 public:
  // Payload of one outgoing frame at most: some servers take no larger frames.
  static constexpr qsizetype kMaxFrame = 1000;
  // One incoming message at most; a BBS sends a screen or a few per message.
  static constexpr quint64 kMaxMessage = 1 << 20;
  // Received bytes the session has not read beyond which the link is closed. A WebSocket
  // cannot stop reading as a socket can, so a host that floods a session holding its
  // reading is cut off here instead of filling memory.
  static constexpr qsizetype kMaxHeld = 4 << 20;
  // Received bytes handed to the session at once, without waiting for more frames.
  static constexpr qsizetype kReadBatch = 64 * 1024;

  explicit WebSocketLink(QObject* parent = nullptr);
  ~WebSocketLink() override;

  // url is ws:// or wss://; tls serves wss. An empty origin sends no Origin header.
  void Open(const QUrl& url, const QString& origin, const QNetworkProxy& proxy,
            const std::optional<QSslConfiguration>& tls);
  // Opening or open.
  bool Busy() const;
  qint64 Read(char* data, qint64 max);
  qint64 BytesAvailable() const { return held_.size() - readFrom_; }
  // Sent in binary frames of at most kMaxFrame bytes.
  void Write(const char* data, qint64 count);
  // Frame bytes handed to the connection and not written to the network yet.
  qint64 UnsentBytes() const { return unsent_; }
  void Flush();
  void Abort();
  QHostAddress PeerAddress() const;

 signals:
  void connected();
  void disconnected();
  void readyRead();
  void bytesWritten();
  // The connection failed (error is a QAbstractSocket::SocketError), or the host closed
  // it with a code other than normal; message says why, with the host's reason.
  void failed(int error, const QString& message);
  // Something the session reports but that ends nothing: an ignored text frame, a
  // normal close with the host's reason.
  void notice(const QString& message);
  // wss: why the host's certificate is not accepted, before failed.
  void sslErrors(const QList<QSslError>& errors);

 private:
  void ReceiveFrame(const QByteArray& frame);
  void HandleDisconnected();

  std::unique_ptr<QWebSocket> socket_;
  QByteArray held_;        // received, the session reads from readFrom_ on
  qsizetype readFrom_ = 0;
  qint64 unsent_ = 0;
  bool closing_ = false;
  bool readPending_ = false;  // a read event is queued for frames received   // closed from this side: the host's close code means nothing
};

}  // namespace quill
