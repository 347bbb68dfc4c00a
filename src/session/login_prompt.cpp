// The SSH login prompt inside the terminal: the prompt line is shown like host output,
// the entry is collected with local echo ("*" for a password) and Enter submits it.
#include <exception>
#include <string>

#include <strings.h>

#include "session/session.h"
#include "ssh/ssh_handler.h"

namespace quill {

void TelnetSession::DisplayInteractive() {
  static constexpr uint8_t kNewLine[2] = {'\r', '\n'};
  const auto* bytes = reinterpret_cast<const uint8_t*>(FInteractiveBuf.data());
  const int count = int(FInteractiveBuf.size());
  std::string line;
  int pos = 0;
  int used = count;  // bytes of the buffer this line takes
  try {
    core_->ProcessIncoming(&kNewLine[0], 1);
    core_->ProcessIncoming(&kNewLine[1], 1);
    while (pos < count) {
      if (bytes[pos] == '\r') {
        used = pos + 1;
        if (used < count && bytes[used] == '\n') ++used;
        break;
      }
      // A character of several bytes is shown once and the walk goes past all of them.
      const int r = core_->ProcessIncoming(bytes + pos, count - pos);
      if (r < 0) break;  // an incomplete character ends the prompt
      line.append(reinterpret_cast<const char*>(bytes + pos), size_t(r));
      pos += r;
    }
  } catch (const std::exception&) {
    QString message = QStringLiteral("DisplayInteractive except:");
    message += QChar(pos < count ? bytes[pos] : 0);
    message += QStringLiteral(" at:") + QString::number(pos);
    emit alert(message);
    CloseSocket();
  }
  FInteractiveBuf.erase(0, size_t(used));
  FMaskInput = FSSHHandler && !FSSHHandler->PromptEchoes();
  --FInteractiveLines;
  core_->FlushDamage();
}

void TelnetSession::SubmitLoginEntry() {
  FLoginPending = false;
  WriteLocalEcho(false);
  emit localEchoChanged(false);
  FMaskInput = false;
  const int32_t result =
      FSSHHandler ? FSSHHandler->SubmitLogin(reinterpret_cast<const uint8_t*>(FLineBuffer.data()), FLineBuffer.size())
                  : 0;
  explicit_bzero(FLineBuffer.data(), FLineBuffer.size());  // it may hold the password
  FLineBuffer.clear();
  FEnterEndedLogin = true;
  // The answer may lead to the next question (keyboard-interactive, a wrong passphrase).
  if (FSSHHandler) HandleSshResult(result);
}

}  // namespace quill
