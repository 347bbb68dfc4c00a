#include "session/session.h"

#include <QHostAddress>
#include <QSslConfiguration>
#include <QSslError>
#include <QSocketNotifier>
#include <QSslSocket>
#include <algorithm>
#include <exception>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "record/session_recorder.h"
#include "session/early_connection.h"
#include "session/host_encoding.h"
#include "session/proxy_url.h"
#include "session/websocket_link.h"
#include "ssh/ssh_handler.h"

namespace quill {

namespace {

std::u16string_view View(const QString& text) { return {reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size())}; }

TErrorEvent ErrorEventOf(QAbstractSocket::SocketError error) {
  switch (error) {
    case QAbstractSocket::HostNotFoundError: return TErrorEvent::eeLookup;
    case QAbstractSocket::ConnectionRefusedError:
    case QAbstractSocket::SocketTimeoutError:
    case QAbstractSocket::NetworkError:
    case QAbstractSocket::SslHandshakeFailedError:
    case QAbstractSocket::ProxyConnectionRefusedError:
    case QAbstractSocket::ProxyConnectionClosedError:
    case QAbstractSocket::ProxyConnectionTimeoutError:
    case QAbstractSocket::ProxyNotFoundError:
    case QAbstractSocket::ProxyProtocolError:
    case QAbstractSocket::ProxyAuthenticationRequiredError: return TErrorEvent::eeConnect;
    default: return TErrorEvent::eeGeneral;
  }
}

}  // namespace

TelnetSession::TelnetSession(QObject* parent)
    : QObject(parent),
      core_(std::make_unique<SessionCore>(static_cast<SessionHost&>(*this))),
      link_(new WebSocketLink(this)) {
  // A plain socket until a TLS session asks for one: making a TLS socket loads the TLS
  // library, which a Telnet or SSH session never needs.
  UseSocket(false);
  stallTimer_.setSingleShot(true);
  connect(&stallTimer_, &QTimer::timeout, this, [this] { HandleOutputStalled(); });
  connect(link_, &WebSocketLink::sslErrors, this, &TelnetSession::NoteTlsProblems);
  connect(link_, &WebSocketLink::connected, this, [this] { HandleConnectEvent(); });
  connect(link_, &WebSocketLink::disconnected, this, [this] { HandleDisconnectEvent(); });
  connect(link_, &WebSocketLink::readyRead, this, [this] { HandleReadEvent(); });
  connect(link_, &WebSocketLink::bytesWritten, this, [this] { HandleBytesWritten(); });
  connect(link_, &WebSocketLink::failed, this, &TelnetSession::HandleLinkFailure);
  connect(link_, &WebSocketLink::notice, this, &TelnetSession::notice);
}

// The socket for the next connection: a TLS one or a plain one, made anew when the kind
// changes.
void TelnetSession::UseSocket(bool tls) {
  if (FClientSocket && bool(TlsSocket()) == tls) return;
  if (FClientSocket) {
    FClientSocket->disconnect(this);
    FClientSocket->deleteLater();  // its own signal may be running the caller
  }
  FClientSocket = tls ? new QSslSocket(this) : new QTcpSocket(this);
  connect(FClientSocket, &QAbstractSocket::connected, this, [this] {
    // Keystrokes and the SSH handshake are small writes: send them without waiting.
    FClientSocket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    if (!FTlsTransport) HandleConnectEvent();
  });
  connect(FClientSocket, &QAbstractSocket::disconnected, this, [this] { HandleDisconnectEvent(); });
  connect(FClientSocket, &QIODevice::readyRead, this, [this] { HandleReadEvent(); });
  // A host that sends without end while the session holds its reading (or a dialog runs)
  // fills this much, then waits in the system's buffers.
  FClientSocket->setReadBufferSize(kReadBufferSize);
  connect(FClientSocket, &QIODevice::bytesWritten, this, [this] { HandleBytesWritten(); });
  connect(FClientSocket, &QAbstractSocket::errorOccurred, this, [this] { HandleSocketError(); });
  if (QSslSocket* socket = TlsSocket()) {
    connect(socket, &QSslSocket::encrypted, this, [this] { HandleConnectEvent(); });
    connect(socket, &QSslSocket::encryptedBytesWritten, this, [this] { HandleBytesWritten(); });
    connect(socket, &QSslSocket::sslErrors, this, &TelnetSession::NoteTlsProblems);
  }
}

void TelnetSession::NoteTlsProblems(const QList<QSslError>& errors) {
  for (const QSslError& e : errors) tlsProblems_ << e.errorString();
}

QSslSocket* TelnetSession::TlsSocket() const { return qobject_cast<QSslSocket*>(FClientSocket); }

TelnetSession::~TelnetSession() {
  // Nothing is reported from a session being destroyed.
  FClientSocket->disconnect(this);
  FClientSocket->abort();
  DropEarlySocket();
  link_->disconnect(this);
  core_->StopLog();
  StopRecording();
  FTimer.reset();  // no tick after this
  FSSHHandler.reset();
}

void TelnetSession::Connect(const QString& host, uint16_t port, const std::string& userName,
                            const std::string& password) {
  // Connected, or a connection under way: a second open would replace the first.
  if (FClientSocket->state() != QAbstractSocket::UnconnectedState || link_->Busy() || earlySocket_) return;
  if (!FTimer) {
    FTimer = std::make_unique<TThreadedTimer>();
    FBlinkPhase = 0;
    FTimer->SetOnTimer([this](TThreadedTimer& sender) { BlinkTimerTick(sender); });
  }
  hostName_ = host;
  port_ = port;
  tlsProblems_.clear();
  FHostKeyPending = false;
  FShellOpen = false;
  DropTypedAhead();
  // Only SSH needs its handler, whose packet buffers are large: many tabs of Telnet spare them.
  FSSHHandler.reset();
  if (FCryptType == TCryptType::SSH) {
    try {
      FSSHHandler = MakeSshHandler(userName, password);
    } catch (const std::exception& e) {  // the system's random source cannot be read
      emit error(TErrorEvent::eeGeneral, kSessionError, QString::fromStdString(e.what()));
      return;
    }
  }
  FTlsTransport = FCryptType == TCryptType::SSL;
  FWebSocket = FCryptType == TCryptType::WS || FCryptType == TCryptType::WSS;
  if (FWebSocket) {
    ConnectWebSocket();
    return;
  }
  UseSocket(FTlsTransport);
  FClientSocket->setProxy(proxy_);
  if (!FTlsTransport) {
    const int early = proxy_.type() == QNetworkProxy::NoProxy ? TakeEarlyConnection(host.toStdString(), port) : -1;
    if (early >= 0)
      TakeOver(early);
    else
      FClientSocket->connectToHost(host, port);
    return;
  }
  TlsSocket()->setSslConfiguration(TlsConfiguration());
  TlsSocket()->connectToHostEncrypted(host, port);  // verifies the certificate against host
}

QSslConfiguration TelnetSession::TlsConfiguration() const {
  QSslConfiguration config = QSslConfiguration::defaultConfiguration();
  config.setCaCertificates(QSslConfiguration::systemCaCertificates() + extraAuthorities_);
  config.setPeerVerifyMode(QSslSocket::VerifyPeer);
  return config;
}

void TelnetSession::ConnectWebSocket() {
  QUrl url;
  url.setScheme(FCryptType == TCryptType::WSS ? QStringLiteral("wss") : QStringLiteral("ws"));
  url.setHost(hostName_);
  url.setPort(port_);
  const QString resource = webSocketPath_.isEmpty() ? QStringLiteral("/") : webSocketPath_;
  const qsizetype query = resource.indexOf(u'?');
  url.setPath(resource.left(query), QUrl::TolerantMode);
  if (query >= 0) url.setQuery(resource.mid(query + 1), QUrl::TolerantMode);
  // wss: the certificate is checked against the host name of the URL, as for SSL
  // sessions. ws reads no certificates: loading the system's takes longer than a BBS
  // screen takes to arrive.
  link_->Open(url, webSocketOrigin_, proxy_,
              FCryptType == TCryptType::WSS ? std::optional<QSslConfiguration>(TlsConfiguration()) : std::nullopt);
}

// A connection the program started before its window was built: taken over once it is
// made, and reported as the socket's own connection would be.
void TelnetSession::TakeOver(int socket) {
  earlySocket_ = new QSocketNotifier(qintptr(socket), QSocketNotifier::Write, this);
  connect(earlySocket_, &QSocketNotifier::activated, this, &TelnetSession::AdoptEarlySocket);
  // Mostly made by now, and the host's first screen here: taken before the event loop
  // turns to the window, whose first paint then shows it.
  pollfd made{socket, POLLOUT, 0};
  if (poll(&made, 1, 0) == 1) QMetaObject::invokeMethod(this, &TelnetSession::AdoptEarlySocket, Qt::QueuedConnection);
}

void TelnetSession::AdoptEarlySocket() {
  if (!earlySocket_) return;  // taken, or dropped
  const int socket = int(earlySocket_->socket());
  earlySocket_->setEnabled(false);
  earlySocket_->deleteLater();  // its own signal may be running this
  earlySocket_ = nullptr;
  int error = 0;
  socklen_t size = sizeof error;
  if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0 ||
      !FClientSocket->setSocketDescriptor(socket)) {
    close(socket);
    FClientSocket->connectToHost(hostName_, port_);  // fails on its own and says why
    return;
  }
  FClientSocket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
  HandleConnectEvent();
  FClientSocket->waitForReadyRead(0);  // what the host has sent, now rather than a turn later
}

void TelnetSession::DropEarlySocket() {
  if (!earlySocket_) return;
  close(int(earlySocket_->socket()));
  delete earlySocket_;
  earlySocket_ = nullptr;
}

void TelnetSession::Disconnect() {
  if (!Connected()) return;
  StopBlinkTimer();
  CloseSocket();
}

void TelnetSession::StopBlinkTimer() { FTimer.reset(); }

void TelnetSession::CloseSocket() {
  if (FConnected) FlushOutput();
  FClientSocket->abort();
  DropEarlySocket();
  link_->Abort();
  HandleDisconnectEvent();  // when abort did not report it already
}

// --- Socket events -------------------------------------------------------------------

void TelnetSession::HandleConnectEvent() {
  FConnected = true;
  const QHostAddress peer = FWebSocket ? link_->PeerAddress() : FClientSocket->peerAddress();
  bool isV4 = false;
  const quint32 v4 = peer.toIPv4Address(&isV4);
  peerAddress_ = isV4 ? QHostAddress(v4).toString() : QString();
  emit connected();
  FCaretShown = true;
  emit caretShownChanged(true);
  core_->HandleConnected(View(peerAddress_));
}

void TelnetSession::HandleDisconnectEvent() {
  if (!FConnected) return;  // reported once, and only after a connect event
  FConnected = false;
  stallTimer_.stop();
  DropTypedAhead();
  emit disconnected();
  const bool caretWasShown = FCaretShown;
  if (caretWasShown) {
    FCaretShown = false;
    emit caretShownChanged(false);
  }
  core_->HandleDisconnected(View(peerAddress_), caretWasShown);
}

void TelnetSession::HandleReadEvent() {
  // Each pass is one read event of at most kMaxRead bytes. The loop ends on a read that
  // finds nothing: only such a read lets a socket whose buffer was full take more from
  // the system again.
  while (FConnected && !ReadingHeld()) {
    const bool ssh = FCryptType == TCryptType::SSH;
    const std::span<uint8_t> room = ssh ? std::span<uint8_t>(sshInput_) : core_->ReceiveRoom();
    const qint64 n = ReadStream(room.data(), std::min<qint64>(SessionCore::kMaxRead, qint64(room.size())));
    if (n <= 0) break;
    emit readEvent();
    if (ssh)
      ReceiveSshBytes(int(n));
    else if (ProcessNewBytes(int(n)) && FConnected)
      emit hostOutput();
    if (FSSHHandler) FSSHHandler->CheckWindow();
  }
  WatchHeldOutput();
}

// n new bytes sit in the core's receive room: a login prompt, or host output.
bool TelnetSession::ProcessNewBytes(int n) {
  if (FInteractiveLines > 0) {
    const int count = core_->TakeReceived(n);
    FInteractiveBuf.assign(reinterpret_cast<const char*>(core_->RecvBuf()), size_t(count));
    DisplayInteractive();
    return true;
  }
  return core_->ProcessReceived(n);
}

// Bytes for display that did not come straight from the socket (SSH channel data or the
// SSH client's messages): placed behind the held bytes one read's worth at a time, so
// output of any size is shown whole.
void TelnetSession::ShowReceived(const uint8_t* bytes, int count) {
  do {
    const std::span<uint8_t> room = core_->ReceiveRoom();
    const int n = std::min({count, SessionCore::kMaxRead, int(room.size())});
    std::copy_n(bytes, n, room.data());
    ProcessNewBytes(n);
    bytes += n;
    count -= n;
  } while (count > 0);
}

void TelnetSession::HandleSocketError() {
  const QAbstractSocket::SocketError code = FClientSocket->error();
  if (code == QAbstractSocket::RemoteHostClosedError) return;  // an ordinary disconnect
  ReportError(int(code), FClientSocket->errorString());
}

void TelnetSession::HandleLinkFailure(int code, const QString& message) {
  if (code == kSessionError) {
    emit error(TErrorEvent::eeGeneral, kSessionError, QStringLiteral("%1:%2: %3").arg(hostName_).arg(port_).arg(message));
    return;
  }
  ReportError(code, message);
}

void TelnetSession::ReportError(int code, const QString& what) {
  const auto socketError = QAbstractSocket::SocketError(code);
  QString message;
  if (socketError == QAbstractSocket::SslHandshakeFailedError && !tlsProblems_.isEmpty())
    message = QStringLiteral("TLS certificate of %1 not accepted: %2").arg(hostName_, tlsProblems_.join(QStringLiteral("; ")));
  else if (proxy_.type() != QNetworkProxy::NoProxy)
    message = QStringLiteral("%1:%2 through the proxy %3: %4").arg(hostName_).arg(port_).arg(ProxyName(proxy_), what);
  else
    message = QStringLiteral("%1:%2: %3").arg(hostName_).arg(port_).arg(what);
  emit error(ErrorEventOf(socketError), code, message);
}

qint64 TelnetSession::ReadStream(uint8_t* data, qint64 max) {
  char* bytes = reinterpret_cast<char*>(data);
  return FWebSocket ? link_->Read(bytes, max) : FClientSocket->read(bytes, max);
}

void TelnetSession::WriteStream(const char* data, qint64 count) {
  if (FWebSocket)
    link_->Write(data, count);
  else
    FClientSocket->write(data, count);
}

// --- Host interface ------------------------------------------------------------------

void TelnetSession::SendBytes(const uint8_t* data, int count) { SendToHost(data, count, false); }

void TelnetSession::Repaint(const ScreenDamage& damage) {
  if (damage.all)
    emit repaintAll();
  else if (damage.rows != 0)
    emit rowsChanged(damage.rows);
  if (damage.caretMoved) emit caretMoved();
  if (damage.caretHiddenChanged) emit cursorHiddenChanged(core_->Term().CursorHidden());
}

void TelnetSession::ReceiveFailed(std::u16string_view message) {
  emit alert(QString::fromUtf16(message.data(), qsizetype(message.size())));
  CloseSocket();
}

void TelnetSession::LogFailed(std::string_view message) {
  emit alert(QString::fromUtf8(message.data(), qsizetype(message.size())));
}

// --- Sending -------------------------------------------------------------------------

void TelnetSession::SendText(std::u16string_view text) {
  const std::string bytes = EncodeForHost(text, LangType(), ChineseTrans());
  SendToHost(reinterpret_cast<const uint8_t*>(bytes.data()), int(bytes.size()), true);
  emit userInput();
}

void TelnetSession::SendText(std::string_view bytes) {
  SendToHost(reinterpret_cast<const uint8_t*>(bytes.data()), int(bytes.size()), true);
  emit userInput();
}

// User data on a Telnet connection has every byte 255 doubled, so the host never reads
// it as a command; protocol replies and SSH channel data go as they are.
void TelnetSession::SendToHost(const uint8_t* data, int count, bool userData) {
  if (count <= 0 || !FConnected) return;
  if (userData) RecordInput(data, count);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size_t(count));
  if (FCryptType == TCryptType::SSH) {
    SendSshData(data, count);
  } else if (userData) {
    const std::string doubled = DoubleIac(bytes);
    WriteStream(doubled.data(), qint64(doubled.size()));
  } else {
    WriteStream(bytes.data(), qint64(bytes.size()));
  }
  if (userData && !typingText_) FlushOutput();  // a key goes out now, not a turn of the event loop later
}

void TelnetSession::FlushOutput() {
  if (FWebSocket)
    link_->Flush();
  else
    FClientSocket->flush();
}

// --- Blinking ------------------------------------------------------------------------

void TelnetSession::BlinkTimerTick(TThreadedTimer& sender) {
  ++FBlinkPhase;
  FBlinkSeen = false;
  sender.SetEnabled(false);
  emit repaintAll();
}

void TelnetSession::BlinkPaintDone(bool drewBlinkingCell) {
  if (drewBlinkingCell) FBlinkSeen = true;
  if (FBlinkSeen && FTimer) FTimer->SetEnabled(true);
  if (FBlinkPhase == 2) FBlinkPhase = 0;
}

// --- Session log ---------------------------------------------------------------------

std::optional<QString> TelnetSession::StartLog(const std::string& fileName) {
  try {
    core_->StartLog(fileName);
  } catch (const LogFileError& e) {
    return QString::fromStdString(e.what());
  }
  return std::nullopt;
}

}  // namespace quill
