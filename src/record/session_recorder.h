#pragma once
// A session recording in asciicast v2: what the host shows as "o" events, one per read,
// in UTF-8 whatever the session's character set, and, when asked, the reader's typed
// keys as "i" events. The caller's thread only stamps the time and queues the bytes (a
// large read by keeping its receive buffer, not by copying it); a writer thread of the
// recorder decodes, escapes and writes the events queued within a few milliseconds of
// each other together, so the read loop keeps its pace and a recorder that dies loses
// no more than what was queued in its last moments, and possibly the end of its last
// line.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "record/cast_format.h"
#include "record/host_text.h"
#include "session/core/receive_tap.h"

namespace quill {

class RecordFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SessionRecorder final : public ReceiveTap {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  // Creates (or empties) path and writes the header. Throws RecordFileError. A later
  // write failure closes the file and calls onFailure once, on the caller's thread, at
  // the next event.
  SessionRecorder(const std::string& path, const CastHeader& header, bool withInput,
                  std::function<void(const std::string&)> onFailure, Clock clock = &std::chrono::steady_clock::now);
  ~SessionRecorder();
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

  ReceiveBuffer HostBytes(ReceiveBuffer buffer, std::span<const uint8_t> read, TLangType lang) override;
  // Typed bytes in the session's character set; nothing unless the recording takes input.
  void TypedBytes(std::span<const uint8_t> bytes, TLangType lang);
  bool TakesInput() const { return withInput_; }
  // Waits until every event queued so far is in the file.
  void Drain();

 private:
  // One read or one typing, queued: its bytes in the receive buffer kept for it, or,
  // without one, following each other in Queue::copied.
  struct Entry {
    double seconds;
    TLangType lang;
    bool input;
    ReceiveBuffer buffer;
    const uint8_t* bytes;  // in buffer; unused without one
    size_t size;
  };
  struct Queue {
    std::vector<Entry> entries;
    std::string copied;
    size_t size = 0;    // the entries' bytes
    size_t memory = 0;  // what they take: the copied bytes and whole kept buffers
  };
  // A read this large is queued by keeping its buffer, a smaller one is copied (each
  // kept buffer takes kReceiveBufferSize bytes, whatever the read's size).
  static constexpr size_t kMinKept = 4096;
  // Beyond this much queued memory the caller waits for the writer.
  static constexpr size_t kMaxQueued = 8 << 20;
  // While reads keep coming the writer takes the queue every kGather, or at once when it
  // finds this many bytes queued after a batch; a first read after a quiet spell waits
  // kGather for others to join it.
  static constexpr size_t kBatch = 256 << 10;
  static constexpr std::chrono::milliseconds kGather{1};
  // Each of the two queues' copies holds this much without growing: what fast small
  // reads bring while the writer works on a batch and then waits kGather.
  static constexpr size_t kQueueRoom = 4 * kBatch;
  // The writer thread's nice value (the session runs at 0).
  static constexpr int kWriterNice = 10;
  // Lines are written in pieces of at least this size but for a batch's last: large
  // enough that the kernel's cost per write is small, small enough that what was just
  // escaped is still in the cache when the kernel copies it.
  static constexpr size_t kWriteSize = 256 << 10;

  // Queues bytes, within buffer when it is kept (then returns a free buffer) or copied
  // (then returns buffer, which may be empty).
  ReceiveBuffer Enqueue(std::span<const uint8_t> bytes, TLangType lang, bool input, ReceiveBuffer buffer);
  void WriterLoop();
  void WriteEntries(const Queue& queue);
  // Empties a written queue, its kept buffers going to the free ones. With the lock held.
  void Recycle(Queue& queue);
  // Makes room for size more bytes of lines.
  void Reserve(size_t size);
  // Writes the lines so far.
  void Flush();

  int fd_ = -1;
  bool withInput_;
  std::function<void(const std::string&)> onFailure_;
  Clock clock_;
  std::chrono::steady_clock::time_point start_;

  std::mutex mutex_;
  std::condition_variable queued_;   // the writer has a first entry, or is to stop
  std::condition_variable written_;  // the writer took or finished work
  Queue queue_;
  std::vector<ReceiveBuffer> free_;  // kept buffers written, for the caller's next reads
  bool writing_ = false;  // the writer holds entries taken from the queue
  bool sleeping_ = false;  // the writer waits for a first entry, with no time limit
  bool stop_ = false;
  std::string failure_;   // set by the writer, reported by the caller
  bool failureReported_ = false;

  // The writer's own.
  HostTextDecoder decoder_;
  HostTextDecoder inputDecoder_;
  std::unique_ptr<char[]> lines_;  // event lines not written yet
  size_t linesSize_ = 0;
  size_t linesCapacity_ = 0;
  std::thread writer_;
};

}  // namespace quill
