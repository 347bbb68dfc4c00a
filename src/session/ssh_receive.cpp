// The SSH branch of the read event and the host-key question.
#include <QSslSocket>
#include <algorithm>

#include <strings.h>

#include "session/session.h"
#include "ssh/quick_ack.h"
#include "ssh/ssh_handler.h"

namespace quill {

std::unique_ptr<TSSHHandler> TelnetSession::MakeSshHandler(const std::string& userName, const std::string& password) {
  SSHHostKeyCheck check{KnownHosts(knownHostsPath_.empty() ? KnownHosts::DefaultPath() : knownHostsPath_),
                        hostName_.toStdString(), port_};
  auto sink = [this](const uint8_t* bytes, size_t count) {
    if (FClientSocket->state() == QAbstractSocket::ConnectedState)
      FClientSocket->write(reinterpret_cast<const char*>(bytes), qint64(count));
  };
  return std::make_unique<TSSHHandler>(kIdentification, userName, password, std::move(sink), std::move(check),
                                       sshAuth_);
}

void TelnetSession::ReceiveSshBytes(int count) {
  if (!FSSHHandler) return;
  // Until the shell is up, every server message is acknowledged at once.
  if (!FSSHHandler->ChannelOpen()) RearmQuickAck(int(FClientSocket->socketDescriptor()));
  HandleSshResult(FSSHHandler->ReceiveData(sshInput_, size_t(count)));
}

void TelnetSession::HandleSshResult(int32_t result) {
  if (!FShellOpen && FSSHHandler->ChannelOpen()) {
    FShellOpen = true;
    SendTypedAhead();
    emit shellOpened();
  }
  // Channel data comes first, also when the connection ends in the same read.
  const std::span<const uint8_t> output = FSSHHandler->Output();
  if (!output.empty()) ShowReceived(output.data(), int(output.size()));
  switch (result) {
    case kSSHLoginPrompt:
      WriteLocalEcho(true);
      emit localEchoChanged(true);
      FInteractiveLines = FSSHHandler->PromptLines();
      FLoginPending = true;
      ShowMessage();
      break;
    case kSSHHostKeyConfirm:
      AskHostKey();
      break;
    case kSSHUnsupported:
    case kSSHHostKeyFailed:
    case kSSHDisconnected:
      if (!FSSHHandler->ChannelOpen())
        emit loginFailed(QString::fromStdString(FSSHHandler->Message()));
      else if (!FSSHHandler->Message().empty())
        emit sshEnded(QString::fromStdString(FSSHHandler->Message()));
      CloseSocket();
      ShowMessage();
      break;
    default:
      break;
  }
}

void TelnetSession::ShowMessage() {
  const std::string& message = FSSHHandler->Message();
  ShowReceived(reinterpret_cast<const uint8_t*>(message.data()), int(message.size()));
}

void TelnetSession::AskHostKey() {
  const SSHHostKeyQuestion& key = FSSHHandler->PendingHostKey();
  if (key.status == HostKeyStatus::Changed) {
    // Someone may be posing as the host: never go on, whatever the user has set.
    const QString warning =
        QStringLiteral("WARNING: the host key of %1:%2 has changed: the known key is %3, the server offers %4. "
                       "Someone may be posing as the host; the connection was closed.")
            .arg(QString::fromStdString(key.host))
            .arg(key.port)
            .arg(QString::fromStdString(key.knownFingerprint), QString::fromStdString(key.fingerprint));
    emit error(TErrorEvent::eeConnect, kSessionError, warning);
    HandleSshResult(FSSHHandler->ContinueHostKey(HostKeyDecision::Abort));
    return;
  }
  // Asked from the event loop, not from inside the read event: the window's dialog runs
  // an event loop of its own. Until the answer the socket is not read (ReadingHeld).
  FHostKeyPending = true;
  QMetaObject::invokeMethod(this, [this] {
    if (!FHostKeyPending || !FConnected) return;
    const SSHHostKeyQuestion& key = FSSHHandler->PendingHostKey();
    QStringList typesOnFile;
    for (const std::string& type : key.knownTypes) typesOnFile << QString::fromStdString(type);
    emit hostKeyQuestion(QString::fromStdString(key.host), key.port, QString::fromStdString(key.keyType),
                         QString::fromStdString(key.fingerprint), typesOnFile);
  }, Qt::QueuedConnection);
}

void TelnetSession::AcceptHostKey(bool save) {
  if (!FHostKeyPending || !FConnected) return;
  FHostKeyPending = false;
  const int32_t result = FSSHHandler->ContinueHostKey(save ? HostKeyDecision::AcceptAndSave : HostKeyDecision::AcceptOnce);
  if (!FSSHHandler->HostKeySaveError().empty()) emit alert(QString::fromStdString(FSSHHandler->HostKeySaveError()));
  HandleSshResult(result);
  FSSHHandler->CheckWindow();
  ResumeReading();
}

void TelnetSession::RejectHostKey() {
  if (!FHostKeyPending || !FConnected) return;
  FHostKeyPending = false;
  HandleSshResult(FSSHHandler->ContinueHostKey(HostKeyDecision::Abort));
}

void TelnetSession::SendSshData(const uint8_t* data, int count) {
  if (!FSSHHandler) return;
  if (!FSSHHandler->ChannelOpen()) {
    HoldTypedAhead(data, count);
    return;
  }
  if (FSSHHandler->QueuedChannelData() == 0) typedTextOverflowed_ = false;
  if (FSSHHandler->SendChannelData(data, size_t(count)) > 0)
    TypedTextDropped(TSSHHandler::kMaxQueuedChannelData, "the SSH server is not taking it yet");
}

// Text typed while an SSH login is under way (a user typing ahead of a slow host) waits
// for the shell's channel: the server takes no data before it.
void TelnetSession::HoldTypedAhead(const uint8_t* data, int count) {
  const size_t room = kMaxTypedAhead - std::min(kMaxTypedAhead, typedAhead_.size());
  typedAhead_.append(reinterpret_cast<const char*>(data), std::min(room, size_t(count)));
  if (size_t(count) > room) TypedTextDropped(kMaxTypedAhead, "the SSH login is not finished yet");
}

void TelnetSession::TypedTextDropped(size_t limit, const char* why) {
  if (typedTextOverflowed_) return;
  typedTextOverflowed_ = true;  // said once, not per key
  emit alert(QStringLiteral("Typed text beyond %1 bytes was dropped: %2.").arg(limit).arg(QLatin1String(why)));
  emit typedTextDropped();
}

void TelnetSession::SendTypedAhead() {
  if (!typedAhead_.empty()) SendSshData(reinterpret_cast<const uint8_t*>(typedAhead_.data()), int(typedAhead_.size()));
  DropTypedAhead();
}

// It may hold a password typed blind.
void TelnetSession::DropTypedAhead() {
  explicit_bzero(typedAhead_.data(), typedAhead_.size());
  typedAhead_.clear();
  typedTextOverflowed_ = false;
}

}  // namespace quill
