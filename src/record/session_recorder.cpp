#include "record/session_recorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quill {

namespace {

// Writes all of bytes; returns 0 or the error.
int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    bytes.remove_prefix(size_t(n));
  }
  return 0;
}

}  // namespace

SessionRecorder::SessionRecorder(const std::string& path, const CastHeader& header, bool withInput,
                                 std::function<void(const std::string&)> onFailure, Clock clock)
    : withInput_(withInput), onFailure_(std::move(onFailure)), clock_(std::move(clock)), start_(clock_()) {
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd_ < 0) throw RecordFileError("cannot write " + path + ": " + std::strerror(errno));
  if (const int error = WriteAll(fd_, CastHeaderLine(header) + "\n")) {
    ::close(fd_);
    throw RecordFileError("cannot write " + path + ": " + std::strerror(error));
  }
}

SessionRecorder::~SessionRecorder() {
  if (fd_ >= 0) ::close(fd_);
}

void SessionRecorder::HostBytes(std::span<const uint8_t> bytes, TLangType lang) {
  text_.clear();
  decoder_.Decode(bytes, lang, text_);
  if (!text_.empty()) Write("o", text_);
}

void SessionRecorder::TypedBytes(std::span<const uint8_t> bytes, TLangType lang) {
  if (!withInput_) return;
  text_.clear();
  inputDecoder_.Decode(bytes, lang, text_);
  if (!text_.empty()) Write("i", text_);
}

void SessionRecorder::Write(std::string_view code, std::string_view data) {
  if (fd_ < 0) return;
  line_.clear();
  AppendCastEvent(line_, std::chrono::duration<double>(clock_() - start_).count(), code, data);
  if (const int error = WriteAll(fd_, line_)) {
    ::close(fd_);
    fd_ = -1;
    onFailure_(std::string("the recording stopped: ") + std::strerror(error));
  }
}

}  // namespace quill
