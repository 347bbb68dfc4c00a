#pragma once
// A session recording in asciicast v2: what the host shows as "o" events, one per read,
// in UTF-8 whatever the session's character set, and, when asked, the reader's typed
// keys as "i" events. Each event is written to the file at once, so a recorder that
// dies loses nothing but possibly the end of its last line.
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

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
  // write failure closes the file and calls onFailure once.
  SessionRecorder(const std::string& path, const CastHeader& header, bool withInput,
                  std::function<void(const std::string&)> onFailure, Clock clock = &std::chrono::steady_clock::now);
  ~SessionRecorder();
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

  void HostBytes(std::span<const uint8_t> bytes, TLangType lang) override;
  // Typed bytes in the session's character set; nothing unless the recording takes input.
  void TypedBytes(std::span<const uint8_t> bytes, TLangType lang);
  bool TakesInput() const { return withInput_; }

 private:
  void Write(std::string_view code, std::string_view data);

  int fd_ = -1;
  bool withInput_;
  std::function<void(const std::string&)> onFailure_;
  Clock clock_;
  std::chrono::steady_clock::time_point start_;
  HostTextDecoder decoder_;
  HostTextDecoder inputDecoder_;
  std::string text_;  // scratch: one event's text
  std::string line_;  // scratch: one event's line
};

}  // namespace quill
