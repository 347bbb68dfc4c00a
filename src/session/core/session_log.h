#pragma once
// The session log: a UTF-16LE file, one byte-order mark per recording, entries written
// as their code units with no separator. While a recording runs the file is locked
// against other writers (two sessions cannot record into one file).
#include <cstdint>
#include <ctime>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "terminal/session_types.h"

namespace quill {

// StartLog could not open or create the file.
class LogFileError : public std::runtime_error {
 public:
  LogFileError(std::string fileName, std::string reason);
  const std::string& FileName() const { return fileName_; }
  const std::string& Reason() const { return reason_; }

 private:
  std::string fileName_;
  std::string reason_;
};

class SessionLog {
 public:
  // onWriteFailure is called once when a write fails; the log is closed by then.
  explicit SessionLog(std::function<void(std::string_view)> onWriteFailure);
  ~SessionLog();
  SessionLog(const SessionLog&) = delete;
  SessionLog& operator=(const SessionLog&) = delete;

  // Opens fileName (emptied first when it is new or ltOverWrite is in logType), writes
  // the byte-order mark and, with ltLogInfo, the start line. Does nothing while a log
  // is open. Throws LogFileError.
  void StartLog(const std::string& fileName, TLogType logType);
  // Writes the stop line (with ltLogInfo) and closes the log. Does nothing when closed.
  void StopLog(TLogType logType);
  bool IsLogging() const { return fd_ >= 0; }

  // The writers do nothing while no log is open.
  void LogText(std::u16string_view text) {
    if (IsLogging()) Append(text);
  }
  void LogChar(char16_t code) {
    if (IsLogging()) Append(std::u16string_view(&code, 1));
  }
  void LogByteHex(uint8_t b);

  // Writes what is buffered to the file; called at the end of each read and on stop.
  void Flush();

 private:
  void Append(std::u16string_view units);
  void FailWrite(int error);

  int fd_ = -1;
  std::function<void(std::string_view)> onWriteFailure_;
  static constexpr int kBufferBytes = 8192;
  uint8_t buffer_[kBufferBytes];
  int buffered_ = 0;
};

// The local date and time as "yyyy/M/d H:mm:ss" (24-hour clock); the time is left out
// at exactly midnight.
std::u16string LogDateTimeText(std::time_t when);

}  // namespace quill
