#pragma once
// The session proper: one terminal session without a window. It owns the socket (plain
// TCP, or TLS for SSL sessions), the SSH client of the current connection, the blink
// timer and the Qt-free session core (terminal, Telnet layer, log). The window's widget
// wraps it; quillmere-cli drives it with a QCoreApplication. Everything runs on the
// thread that owns the object.
#include <QList>
#include <QNetworkProxy>
#include <QObject>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "session/core/session_core.h"
#include "session/core/session_host.h"
#include "session/session_types.h"
#include "session/threaded_timer.h"
#include "ssh/public_key_auth.h"
#include "terminal/double_byte_keys.h"

class QSocketNotifier;
class QSslError;
class QSslSocket;
class QTcpSocket;

namespace quill {

class TSSHHandler;
class SessionRecorder;
class WebSocketLink;

class TelnetSession final : public QObject, private SessionHost {
  Q_OBJECT

 public:
  static constexpr char kIdentification[] = "SSH-2.0-QuillmereTelnet";
  // Bytes typed ahead of an SSH shell that are kept until it opens.
  static constexpr size_t kMaxTypedAhead = 1 << 20;
  // Output waiting to be sent beyond which nothing more is read from the host. Far above
  // what the answers to a normal host's requests add up to (a few dozen bytes at a time)
  // and above ordinary typing and pasting; a host that makes the session answer without
  // reading the answers gets its next bytes only when it has read these.
  static constexpr qint64 kMaxUnsent = 256 * 1024;
  // Bytes the socket takes from the system before the session reads them. A flooding
  // host's waiting output is taken in one event and read from there kMaxRead at a time:
  // a few such events a frame, not one trip through the event loop per two reads.
  static constexpr qint64 kReadBufferSize = 1 << 20;
  // How long reading may stay held by output the host does not read before the
  // connection is closed.
  static constexpr std::chrono::milliseconds kDefaultStallTimeout{30000};

  explicit TelnetSession(QObject* parent = nullptr);
  ~TelnetSession() override;

  // --- Connection -----------------------------------------------------------------
  // Starts a connection and returns at once; does nothing unless the session is idle.
  // UserName and Password serve SSH sessions only; when empty the terminal asks.
  void Connect(const QString& host, uint16_t port, const std::string& userName, const std::string& password);
  // Ends the connection at once; the disconnect event is reported before it returns.
  void Disconnect();
  bool Connected() const { return FConnected; }

  // --- Sending --------------------------------------------------------------------
  // User data to the host: UTF-16 text converted to the session's character set, or
  // bytes as they are. On Telnet (and Telnet over TLS) a byte 255 goes out doubled. On
  // SSH, data given before the shell's channel opens is held and sent, in order, when
  // it does (up to kMaxTypedAhead bytes), and data the server's window has no room for
  // waits in the SSH client's queue (up to TSSHHandler::kMaxQueuedChannelData bytes);
  // beyond either bound the rest is dropped, and alert and typedTextDropped say so.
  void SendText(std::u16string_view text);
  void SendText(std::string_view bytes);

  // --- Typed text (the keyboard's character path) ---------------------------------
  // The Enter key (no shift state), before its CR character arrives.
  void EnterKeyPressed();
  // One typed character.
  void CharMessage(char32_t ch);
  // Shows text locally and collects it into FLineBuffer (local echo on).
  void EchoTypedText(std::u16string_view text);
  // Pasted text: echoed while LocalEcho is on, otherwise sent.
  void PasteText(std::u16string_view text);
  // Text typed key by key; a CR is the Enter key.
  void TypeText(std::u16string_view text);
  // The bytes a cursor key sends, given its own code: doubled by the double-byte cursor
  // where the key moves over or deletes a double-width character. Backspace, a typed
  // character, goes through it in CharMessage.
  std::string CursorKeyBytes(CursorKey key, std::string_view sequence) const;

  // --- Session log ----------------------------------------------------------------
  // Starts recording into fileName (nothing while a recording runs). Returns why the
  // file could not be opened, or nothing when the recording started.
  std::optional<QString> StartLog(const std::string& fileName);
  void StopLog() { core_->StopLog(); }
  bool IsLogging() const { return core_->IsLogging(); }

  // --- Recording (asciicast v2, session_recording.cpp) ------------------------------
  // Records what the host shows into fileName from now on, and with withInput the keys
  // typed, except while a password is asked for. Returns why the file could not be
  // written, or nothing when the recording started (replacing one that ran).
  std::optional<QString> StartRecording(const std::string& fileName, const QString& title, bool withInput);
  void StopRecording();
  bool IsRecording() const { return recorder_ != nullptr; }
  // A password typed on the reader's behalf: sent as SendText does, never recorded.
  void SendSecretText(std::u16string_view text);
  // Playback of a recording: bytes shown as if the host had sent them.
  void PlayOutput(std::string_view bytes);

  // --- Blinking -------------------------------------------------------------------
  void BlinkTimerTick(TThreadedTimer& sender);
  // Painting calls this when it ends, telling whether it drew a blinking cell.
  void BlinkPaintDone(bool drewBlinkingCell);
  bool BlinkTextHidden() const { return FBlinkPhase == 1; }
  int32_t BlinkPhase() const { return FBlinkPhase; }
  const TThreadedTimer* BlinkTimer() const { return FTimer.get(); }

  // --- Properties -----------------------------------------------------------------
  TLangType LangType() const { return core_->Term().LangType; }
  void WriteLangType(TLangType value) { core_->Term().LangType = value; }
  bool ChineseTrans() const { return core_->Term().ChineseTrans; }
  void WriteChineseTrans(bool value) { core_->Term().ChineseTrans = value; }
  bool LocalEcho() const { return core_->LocalEcho(); }
  void WriteLocalEcho(bool value) { core_->SetLocalEcho(value); }
  bool AutoWrap() const { return core_->Term().AutoWrap; }
  void WriteAutoWrap(bool value) { core_->Term().AutoWrap = value; }
  bool DoubleByteCursor() const { return FDoubleByteCursor; }
  void WriteDoubleByteCursor(bool value) { FDoubleByteCursor = value; }
  TCryptType CryptType() const { return FCryptType; }
  void WriteCryptType(TCryptType value) { FCryptType = value; }
  TLogType LogType() const { return core_->LogType(); }
  void SetLogType(TLogType value) { core_->SetLogType(value); }
  const std::string& TermType() const { return core_->TermType(); }
  void SetTermType(std::string value) { core_->SetTermType(std::move(value)); }

  // Reading held by unsent output ends the connection after this long without the host
  // reading any of it.
  void SetStallTimeout(std::chrono::milliseconds timeout) { stallTimeout_ = timeout; }

  // Where SSH host keys are pinned (KnownHosts::DefaultPath() unless set).
  void SetKnownHostsFile(std::string path) { knownHostsPath_ = std::move(path); }
  // The keys SSH logins offer: by default the agent's and the default key files.
  void SetSshAuthOptions(SSHAuthOptions options) { sshAuth_ = std::move(options); }
  // Certificate authorities trusted for SSL sessions besides the system's.
  void AddCaCertificates(const QList<QSslCertificate>& certificates) { extraAuthorities_ += certificates; }

  // WS and WSS sessions: the path asked for (default "/") and the Origin header sent
  // (none when empty).
  void SetWebSocketTarget(QString path, QString origin) {
    webSocketPath_ = std::move(path);
    webSocketOrigin_ = std::move(origin);
  }
  // The proxy every connection goes through (none unless set).
  void SetProxy(const QNetworkProxy& proxy) { proxy_ = proxy; }
  const QNetworkProxy& Proxy() const { return proxy_; }

  // Answers to hostKeyQuestion: go on (saving the key in the known-hosts file when asked),
  // or end the connection.
  void AcceptHostKey(bool save);
  void RejectHostKey();

  // The screen model, the Telnet layer and the log.
  SessionCore& Core() { return *core_; }
  const SessionCore& Core() const { return *core_; }
  const Terminal& Term() const { return core_->Term(); }
  // The caret's part the session owns: shown from the connect event to the disconnect
  // event. The host's cursor is the terminal's (Terminal::CursorHidden); the widget adds
  // its focus and flashing.
  bool CaretShown() const { return FCaretShown; }

  // Login prompt state.
  int32_t FInteractiveLines = 0;
  bool FLoginPending = false;
  bool FMaskInput = false;
  std::string FLineBuffer;

 signals:
  void rowsChanged(quint32 rows);  // bit r set: screen row r changed
  void repaintAll();
  void caretMoved();
  void caretShownChanged(bool shown);      // shown from the connect event to the disconnect event
  void cursorHiddenChanged(bool hidden);   // the host hid or showed its cursor
  void beep(quill::BeepKind kind);
  void localEchoChanged(bool on);          // changed by the host (Telnet echo, login prompt)
  void readEvent();                        // bytes arrived: a selection is dropped
  // Bytes read from a Telnet (or SSL) host changed the screen: text or a control, not
  // Telnet negotiation alone.
  void hostOutput();
  void connected();                        // OnConnect
  void disconnected();                     // OnDisconnect
  // OnError: errorCode is a QAbstractSocket::SocketError, or kSessionError.
  void error(quill::TErrorEvent event, int errorCode, const QString& message);
  void alert(const QString& message);      // a failure the user must read (a message box)
  void notice(const QString& message);     // worth a log line, ends nothing (a WebSocket text frame)
  void typedTextDropped();                 // after the alert that says why
  // An SSH server offers a key not in the known-hosts file; answer with AcceptHostKey
  // or RejectHostKey. typesOnFile is empty for a host the file does not know; else it
  // knows the host by keys of these other types, and the question is a warning.
  void hostKeyQuestion(const QString& host, quint16 port, const QString& keyType, const QString& fingerprint,
                       const QStringList& typesOnFile);
  // An SSH connection ended before its shell opened (no common algorithm, host key
  // refused, authentication given up); the reason is also shown on the screen.
  void loginFailed(const QString& reason);
  // An SSH connection ended after its shell opened (the server's DISCONNECT, a protocol
  // failure); the reason is also shown on the screen.
  void sshEnded(const QString& reason);
  // An SSH session's shell channel was confirmed: the login is over, and text typed
  // ahead of it has been sent.
  void shellOpened();
  // User data went to the host through SendText (keys, paste, typed text): the reader is
  // not idle. Protocol replies do not count.
  void userInput();
  // Writing the recording failed; it has stopped.
  void recordingFailed(const QString& message);

 private:
  // SessionHost
  void SendBytes(const uint8_t* data, int count) override;
  void Beep(BeepKind kind) override { emit beep(kind); }
  void LocalEchoChanged(bool on) override { emit localEchoChanged(on); }
  void Repaint(const ScreenDamage& damage) override;
  void ReceiveFailed(std::u16string_view message) override;
  void LogFailed(std::string_view message) override;

  // Socket events.
  void HandleConnectEvent();
  void HandleDisconnectEvent();
  void HandleReadEvent();
  void HandleSocketError();
  QSslConfiguration TlsConfiguration() const;
  void ConnectWebSocket();
  void TakeOver(int socket);
  void AdoptEarlySocket();
  void DropEarlySocket();
  void HandleLinkFailure(int code, const QString& message);
  // Reports a failed connection, naming the proxy when one was used.
  void ReportError(int code, const QString& message);
  // The stream of this connection, whichever carries it.
  qint64 ReadStream(uint8_t* data, qint64 max);
  void WriteStream(const char* data, qint64 count);
  // n new bytes sit in the core's receive room: a login prompt, or host output. Returns
  // whether they changed the screen.
  bool ProcessNewBytes(int n);
  void ShowReceived(const uint8_t* bytes, int count);
  // Closes the socket; the disconnect event has been handled when it returns.
  void CloseSocket();
  void FlushOutput();  // what the socket holds goes to the system now
  void UseSocket(bool tls);
  QSslSocket* TlsSocket() const;
  void NoteTlsProblems(const QList<QSslError>& errors);
  void StopBlinkTimer();
  void SendToHost(const uint8_t* data, int count, bool userData);

  // Flow towards the host (unsent_output.cpp).
  qint64 UnsentBytes() const;
  // The socket is not read while the host-key question waits or output is held up.
  bool ReadingHeld() const;
  void WatchHeldOutput();
  void HandleBytesWritten();
  void HandleOutputStalled();
  void ResumeReading();

  // SSH.
  std::unique_ptr<TSSHHandler> MakeSshHandler(const std::string& userName, const std::string& password);
  void ReceiveSshBytes(int count);
  void HandleSshResult(int32_t result);
  void ShowMessage();
  void AskHostKey();
  void SendSshData(const uint8_t* data, int count);
  void HoldTypedAhead(const uint8_t* data, int count);
  void TypedTextDropped(size_t limit, const char* why);
  void SendTypedAhead();
  void DropTypedAhead();

  // Typed bytes for the recording, unless they may be a password.
  void RecordInput(const uint8_t* data, int count);

  // Login prompt.
  void DisplayInteractive();
  void SubmitLoginEntry();

  std::unique_ptr<SessionCore> core_;
  QTcpSocket* FClientSocket = nullptr;  // a QSslSocket for SSL sessions
  QSocketNotifier* earlySocket_ = nullptr;  // an early connection, until it is made
  WebSocketLink* link_;            // carries WS and WSS connections
  bool FWebSocket = false;         // this connection is carried by link_
  QString webSocketPath_ = QStringLiteral("/");
  QString webSocketOrigin_;
  QNetworkProxy proxy_{QNetworkProxy::NoProxy};
  std::unique_ptr<TSSHHandler> FSSHHandler;
  std::unique_ptr<TThreadedTimer> FTimer;
  std::unique_ptr<SessionRecorder> recorder_;
  bool secretInput_ = false;  // SendSecretText is sending
  TCryptType FCryptType = TCryptType::NoneCrypt;
  bool FConnected = false;       // from the connect event to the disconnect event
  bool FCaretShown = false;
  bool FTlsTransport = false;     // this connection is Telnet over TLS
  bool FEnterEndedLogin = false;  // the next CR character belongs to a finished login entry
  bool typingText_ = false;  // TypeText runs: its characters go out together at its end
  bool FHostKeyPending = false;   // hostKeyQuestion awaits its answer
  bool FShellOpen = false;        // shellOpened has been reported for this connection
  // SSH: user data typed before the shell's channel opened, sent when it does.
  std::string typedAhead_;
  bool typedTextOverflowed_ = false;  // the drop was reported; said again once the text drained
  int32_t FBlinkPhase = 0;
  bool FBlinkSeen = false;
  bool FDoubleByteCursor = false;  // cursor keys step over whole double-width characters
  std::string FInteractiveBuf;   // prompt bytes not shown yet (FInteractiveCount = its size)
  QString peerAddress_;
  QString hostName_;
  uint16_t port_ = 0;
  std::string knownHostsPath_;
  SSHAuthOptions sshAuth_ = SSHAuthOptions::Standard();
  QList<QSslCertificate> extraAuthorities_;
  QTimer stallTimer_;  // runs while reading is held by output the host does not read
  std::chrono::milliseconds stallTimeout_ = kDefaultStallTimeout;
  QStringList tlsProblems_;
  uint8_t sshInput_[SessionCore::kMaxRead];
};

}  // namespace quill
