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
  writer_ = std::thread(&SessionRecorder::WriterLoop, this);
}

SessionRecorder::~SessionRecorder() {
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  queued_.notify_one();
  writer_.join();  // everything queued is written first
  if (fd_ >= 0) ::close(fd_);
}

void SessionRecorder::HostBytes(std::span<const uint8_t> bytes, TLangType lang) { Enqueue(bytes, lang, false); }

void SessionRecorder::TypedBytes(std::span<const uint8_t> bytes, TLangType lang) {
  if (withInput_) Enqueue(bytes, lang, true);
}

void SessionRecorder::Enqueue(std::span<const uint8_t> bytes, TLangType lang, bool input) {
  if (bytes.empty()) return;
  const double seconds = std::chrono::duration<double>(clock_() - start_).count();
  {
    std::unique_lock lock(mutex_);
    written_.wait(lock, [this] { return queue_.bytes.size() < kMaxQueued; });
    queue_.entries.push_back({seconds, lang, input, bytes.size()});
    queue_.bytes.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  queued_.notify_one();
  ReportFailure();
}

void SessionRecorder::ReportFailure() {
  std::string failure;
  {
    const std::lock_guard lock(mutex_);
    if (failure_.empty() || failureReported_) return;
    failureReported_ = true;
    failure = failure_;
  }
  onFailure_(failure);
}

void SessionRecorder::Drain() {
  std::unique_lock lock(mutex_);
  written_.wait(lock, [this] { return queue_.entries.empty() && !writing_; });
}

// Takes the whole queue at a time, so the caller never waits on a write.
void SessionRecorder::WriterLoop() {
  Queue taken;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      writing_ = false;
      written_.notify_all();
      queued_.wait(lock, [this] { return stop_ || !queue_.entries.empty(); });
      if (queue_.entries.empty()) return;  // stopping, and nothing is left
      std::swap(taken, queue_);
      writing_ = true;
    }
    written_.notify_all();
    WriteEntries(taken);
    taken.entries.clear();
    taken.bytes.clear();
  }
}

void SessionRecorder::WriteEntries(const Queue& queue) {
  if (fd_ < 0) return;
  lines_.clear();
  size_t offset = 0;
  for (const Entry& entry : queue.entries) {
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(queue.bytes.data()) + offset, entry.size);
    offset += entry.size;
    text_.clear();
    (entry.input ? inputDecoder_ : decoder_).Decode(bytes, entry.lang, text_);
    if (!text_.empty()) AppendCastEvent(lines_, entry.seconds, entry.input ? "i" : "o", text_);
  }
  if (const int error = WriteAll(fd_, lines_)) {
    ::close(fd_);
    fd_ = -1;
    const std::lock_guard lock(mutex_);
    failure_ = std::string("the recording stopped: ") + std::strerror(error);
  }
}

}  // namespace quill
