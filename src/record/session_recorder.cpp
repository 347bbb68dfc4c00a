#include "record/session_recorder.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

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
  queue_.copied.reserve(kQueueRoom);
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

ReceiveBuffer SessionRecorder::HostBytes(ReceiveBuffer buffer, std::span<const uint8_t> read, TLangType lang) {
  return Enqueue(read, lang, false, std::move(buffer));
}

void SessionRecorder::TypedBytes(std::span<const uint8_t> bytes, TLangType lang) {
  if (withInput_) Enqueue(bytes, lang, true, nullptr);
}

ReceiveBuffer SessionRecorder::Enqueue(std::span<const uint8_t> bytes, TLangType lang, bool input, ReceiveBuffer buffer) {
  if (bytes.empty()) return buffer;
  const double seconds = std::chrono::duration<double>(clock_() - start_).count();
  const bool keep = buffer && bytes.size() >= kMinKept;
  bool wake;
  std::string failure;
  {
    std::unique_lock lock(mutex_);
    written_.wait(lock, [this] { return queue_.memory < kMaxQueued; });
    wake = std::exchange(sleeping_, false);
    Entry entry{seconds, lang, input, nullptr, bytes.data(), bytes.size()};
    queue_.size += bytes.size();
    if (keep) {
      entry.buffer = std::move(buffer);
      queue_.memory += kReceiveBufferSize;
      if (!free_.empty()) {
        buffer = std::move(free_.back());
        free_.pop_back();
      }
    } else {
      queue_.copied.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
      queue_.memory += bytes.size();
    }
    queue_.entries.push_back(std::move(entry));
    if (!failure_.empty() && !failureReported_) {
      failureReported_ = true;
      failure = failure_;
    }
  }
  if (keep && !buffer) buffer = std::make_unique_for_overwrite<uint8_t[]>(kReceiveBufferSize);
  if (wake) queued_.notify_one();
  if (!failure.empty()) onFailure_(failure);
  return buffer;
}

void SessionRecorder::Drain() {
  std::unique_lock lock(mutex_);
  written_.wait(lock, [this] { return queue_.entries.empty() && !writing_; });
}

// Takes the whole queue at a time, so the caller never waits on a write. Reads that
// come fast are taken together, a batch at a time, and none waits longer than kGather.
// The writer's own timer paces it while reads keep coming: the caller wakes it only
// from its sleep on an empty queue, since a wake-up sent to the other processor costs
// the read loop more than the mutex does.
void SessionRecorder::WriterLoop() {
  // Below the session's priority: a scheduler that keeps the writer on the read loop's
  // processor then lets the read loop run and moves the writer to an idle one, rather
  // than the writer's every wake-up stopping the read loop.
  ::setpriority(PRIO_PROCESS, ::gettid(), kWriterNice);
  Queue taken;
  taken.copied.reserve(kQueueRoom);
  std::unique_lock lock(mutex_);
  for (;;) {
    if (queue_.entries.empty() && !stop_) {
      sleeping_ = true;
      queued_.wait(lock, [this] { return stop_ || !queue_.entries.empty(); });
      sleeping_ = false;
    }
    queued_.wait_for(lock, kGather, [this] { return stop_ || queue_.size >= kBatch; });
    if (queue_.entries.empty()) return;  // stopping, and nothing is left
    std::swap(taken, queue_);
    writing_ = true;
    lock.unlock();
    written_.notify_all();
    WriteEntries(taken);
    lock.lock();
    Recycle(taken);
    writing_ = false;
    written_.notify_all();
  }
}

// Each event's line is made in place: its start, then its text decoded and escaped
// straight into the buffer, then its end; a read that shows nothing is taken back.
void SessionRecorder::WriteEntries(const Queue& queue) {
  size_t offset = 0;  // in queue.copied
  for (const Entry& entry : queue.entries) {
    if (fd_ < 0) return;
    const uint8_t* start = entry.bytes;
    if (!entry.buffer) {
      start = reinterpret_cast<const uint8_t*>(queue.copied.data()) + offset;
      offset += entry.size;
    }
    const std::span<const uint8_t> bytes(start, entry.size);
    HostTextDecoder& decoder = entry.input ? inputDecoder_ : decoder_;
    Reserve(kMaxCastEventStart + decoder.Room(bytes.size()) + kCastEventEnd.size());
    char* const text = StartCastEvent(lines_.get() + linesSize_, entry.seconds, entry.input ? 'i' : 'o');
    char* const end = decoder.Decode(bytes, entry.lang, text);
    if (end == text) continue;
    std::memcpy(end, kCastEventEnd.data(), kCastEventEnd.size());
    linesSize_ = size_t(end - lines_.get()) + kCastEventEnd.size();
    if (linesSize_ >= kWriteSize) Flush();
  }
  Flush();
}

void SessionRecorder::Recycle(Queue& queue) {
  for (Entry& entry : queue.entries)
    if (entry.buffer) free_.push_back(std::move(entry.buffer));
  queue.entries.clear();
  queue.copied.clear();
  queue.size = 0;
  queue.memory = 0;
}

void SessionRecorder::Reserve(size_t size) {
  if (linesSize_ + size <= linesCapacity_) return;
  const size_t capacity = std::max(linesCapacity_ * 2, linesSize_ + size);
  auto grown = std::make_unique_for_overwrite<char[]>(capacity);
  if (linesSize_ > 0) std::memcpy(grown.get(), lines_.get(), linesSize_);
  lines_ = std::move(grown);
  linesCapacity_ = capacity;
}

void SessionRecorder::Flush() {
  const std::string_view lines(lines_.get(), linesSize_);
  linesSize_ = 0;
  if (fd_ < 0 || lines.empty()) return;
  if (const int error = WriteAll(fd_, lines)) {
    ::close(fd_);
    fd_ = -1;
    const std::lock_guard lock(mutex_);
    failure_ = std::string("the recording stopped: ") + std::strerror(error);
  }
}

}  // namespace quill
