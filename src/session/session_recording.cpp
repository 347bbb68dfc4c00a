// The session's recording: the core's reads go to the recorder, and typed bytes too
// when asked, but never while a password may be what is typed.
#include <QTimer>
#include <ctime>

#include "bbs/prompts.h"
#include "bbs/screen_rows.h"
#include "record/session_recorder.h"
#include "session/session.h"

namespace quill {

std::optional<QString> TelnetSession::StartRecording(const std::string& fileName, const QString& title, bool withInput) {
  CastHeader header;
  header.timestamp = std::time(nullptr);
  header.title = title.toStdString();
  header.term = TermType().empty() ? "ansi" : TermType();
  try {
    auto recorder = std::make_unique<SessionRecorder>(fileName, header, withInput, [this](const std::string& message) {
      emit recordingFailed(QString::fromStdString(message));
      // The recorder is mid-write: it goes once the read is over.
      QTimer::singleShot(0, this, &TelnetSession::StopRecording);
    });
    StopRecording();
    recorder_ = std::move(recorder);
    core_->SetReceiveTap(recorder_.get());
    return std::nullopt;
  } catch (const RecordFileError& error) {
    return QString::fromStdString(error.what());
  }
}

void TelnetSession::StopRecording() {
  core_->SetReceiveTap(nullptr);
  recorder_.reset();
}

void TelnetSession::SendSecretText(std::u16string_view text) {
  const bool wasSecret = secretInput_;
  secretInput_ = true;
  SendText(text);
  secretInput_ = wasSecret;
}

void TelnetSession::PlayOutput(std::string_view bytes) {
  ShowReceived(reinterpret_cast<const uint8_t*>(bytes.data()), int(bytes.size()));
}

// A login entry of an SSH prompt, a password typed for the reader, or keys typed while
// the host's prompt asks for a password.
void TelnetSession::RecordInput(const uint8_t* data, int count) {
  if (!recorder_ || !recorder_->TakesInput() || secretInput_ || FLoginPending || FMaskInput) return;
  if (PromptAtCursor(ReadScreen(Term())) == LoginPrompt::Password) return;
  recorder_->TypedBytes({data, size_t(count)}, LangType());
}

}  // namespace quill
