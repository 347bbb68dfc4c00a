// The keyboard's character path, shared by the widget, paste and quillmere-cli: typed
// characters are sent in the session's character set, or with local echo shown in the
// terminal and collected into a line that Enter sends or hands to the SSH login.
#include <QString>

#include "session/session.h"

namespace quill {

namespace {

constexpr char32_t kCR = U'\r';
constexpr char32_t kBackspace = U'\b';

std::u16string Utf16Of(char32_t ch) {
  const QString s = QString::fromUcs4(&ch, 1);
  return {reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size())};
}

}  // namespace

void TelnetSession::EnterKeyPressed() {
  if (!Connected() || !LocalEcho()) return;
  FLineBuffer += "\r\n";
  if (FInteractiveLines > 0) {
    DisplayInteractive();  // a prompt of several lines: the entry goes on
  } else if (FLoginPending) {
    SubmitLoginEntry();
  } else {
    SendText(std::string_view(FLineBuffer));
    FLineBuffer.clear();
  }
}

void TelnetSession::CharMessage(char32_t ch) {
  // The CR of the Enter key that ended a login entry: the channel is not open yet.
  if (FEnterEndedLogin) {
    FEnterEndedLogin = false;
    if (ch == kCR) return;
  }
  if (LocalEcho()) {
    if (FLoginPending && ch == kCR) return;
    EchoTypedText(Utf16Of(ch));
  } else if (ch == kBackspace) {
    SendText(std::string_view(CursorKeyBytes(CursorKey::Backspace, "\b")));
  } else if (ch <= 0xFF) {
    const char byte = char(ch);  // as its Latin-1 byte, whatever the character set
    SendText(std::string_view(&byte, 1));
  } else {
    SendText(Utf16Of(ch));  // in the session's character set
  }
}

std::string TelnetSession::CursorKeyBytes(CursorKey key, std::string_view sequence) const {
  return FDoubleByteCursor ? DoubleByteKeyBytes(Term(), key, sequence) : std::string(sequence);
}

void TelnetSession::EchoTypedText(std::u16string_view text) {
  const QByteArray utf8 = QString::fromUtf16(text.data(), qsizetype(text.size())).toUtf8();
  const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.constData());
  const int n = int(utf8.size());
  static constexpr uint8_t kMask = '*';
  int pos = 0;
  while (pos < n) {
    int step = 1;
    if (FMaskInput) {
      core_->ProcessIncoming(&kMask, 1);
    } else {
      const int r = core_->ProcessIncoming(bytes + pos, n - pos);
      step = r > 0 ? r : n - pos;  // an incomplete character takes the rest
    }
    if (bytes[pos] == '\r') {
      // During a login entry only Enter ends it: a pasted CR never sends the secret.
      if (!FLoginPending) {
        SendText(std::string_view(FLineBuffer));
        FLineBuffer.clear();
      }
    } else {
      FLineBuffer.append(reinterpret_cast<const char*>(bytes + pos), size_t(step));
    }
    pos += step;
  }
  core_->FlushDamage();
}

void TelnetSession::PasteText(std::u16string_view text) {
  if (!Connected()) return;
  if (LocalEcho())
    EchoTypedText(text);
  else
    SendText(text);
}

void TelnetSession::TypeText(std::u16string_view text) {
  const QList<uint> codePoints = QString::fromUtf16(text.data(), qsizetype(text.size())).toUcs4();
  // One write for the whole text, as a paste goes: behind telnetd, a shell was seen to
  // garble a character out of a burst of one-character writes.
  typingText_ = true;
  for (const uint cp : codePoints) {
    if (cp == kCR) EnterKeyPressed();
    CharMessage(char32_t(cp));
  }
  typingText_ = false;
  if (Connected()) FlushOutput();
}

}  // namespace quill
