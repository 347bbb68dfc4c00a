#include "session/core/session_log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace quill {

namespace {

constexpr std::u16string_view kStartLine = u"\r\n∴ Telnet 日誌開始於 ";
constexpr std::u16string_view kStopLine = u"\r\n∴ Telnet 日誌停止於 ";

// A start or stop line: its text, the local date and time, its line ends.
std::u16string RecordingLine(std::u16string_view text, std::u16string_view lineEnd) {
  std::u16string line(text);
  line += LogDateTimeText(std::time(nullptr));
  line += lineEnd;
  return line;
}

std::string ErrorText(int error) { return std::strerror(error); }

void AppendNumber(std::u16string& out, int value, int minDigits) {
  char digits[16];
  int n = std::snprintf(digits, sizeof digits, "%0*d", minDigits, value);
  out.append(digits, digits + n);
}

}  // namespace

LogFileError::LogFileError(std::string fileName, std::string reason)
    : std::runtime_error("cannot open log file " + fileName + ": " + reason),
      fileName_(std::move(fileName)),
      reason_(std::move(reason)) {}

SessionLog::SessionLog(std::function<void(std::string_view)> onWriteFailure)
    : onWriteFailure_(std::move(onWriteFailure)) {}

SessionLog::~SessionLog() {
  Flush();
  if (fd_ >= 0) ::close(fd_);
}

void SessionLog::StartLog(const std::string& fileName, TLogType logType) {
  if (IsLogging()) return;
  int fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) throw LogFileError(fileName, ErrorText(errno));
  // Lock before emptying, so a file another session records into is left intact.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int error = errno;
    ::close(fd);
    throw LogFileError(fileName, error == EWOULDBLOCK ? "in use by another writer" : ErrorText(error));
  }
  if (((logType & ltOverWrite) && ::ftruncate(fd, 0) != 0) || ::lseek(fd, 0, SEEK_END) < 0) {
    int error = errno;
    ::close(fd);
    throw LogFileError(fileName, ErrorText(error));
  }
  fd_ = fd;
  Append(u"\uFEFF");
  if (logType & ltLogInfo) Append(RecordingLine(kStartLine, u"\r\n"));
  Flush();
}

void SessionLog::StopLog(TLogType logType) {
  if (!IsLogging()) return;
  if (logType & ltLogInfo) Append(RecordingLine(kStopLine, u"\r\n\r\n"));
  Flush();
  if (fd_ >= 0) ::close(fd_);  // Flush may have closed it after a failed write
  fd_ = -1;
}

void SessionLog::LogByteHex(uint8_t b) {
  if (!IsLogging()) return;
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  const char16_t entry[4] = {u'\\', u'x', kDigits[b >> 4], kDigits[b & 15]};
  Append(std::u16string_view(entry, 4));
}

void SessionLog::Append(std::u16string_view units) {
  for (char16_t unit : units) {
    if (buffered_ + 2 > kBufferBytes) {
      Flush();
      if (!IsLogging()) return;
    }
    buffer_[buffered_++] = uint8_t(unit & 0xFF);
    buffer_[buffered_++] = uint8_t(unit >> 8);
  }
}

void SessionLog::Flush() {
  int done = 0;
  while (fd_ >= 0 && done < buffered_) {
    ssize_t n = ::write(fd_, buffer_ + done, size_t(buffered_ - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      FailWrite(n < 0 ? errno : ENOSPC);
      break;
    }
    done += int(n);
  }
  buffered_ = 0;
}

void SessionLog::FailWrite(int error) {
  ::close(fd_);
  fd_ = -1;
  buffered_ = 0;
  if (onWriteFailure_) onWriteFailure_("Writing the session log failed (" + ErrorText(error) + "); the log was closed.");
}

std::u16string LogDateTimeText(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  std::u16string text;
  AppendNumber(text, local.tm_year + 1900, 4);
  text += u'/';
  AppendNumber(text, local.tm_mon + 1, 1);
  text += u'/';
  AppendNumber(text, local.tm_mday, 1);
  if (local.tm_hour == 0 && local.tm_min == 0 && local.tm_sec == 0) return text;
  text += u' ';
  AppendNumber(text, local.tm_hour, 1);
  text += u':';
  AppendNumber(text, local.tm_min, 2);
  text += u':';
  AppendNumber(text, local.tm_sec, 2);
  return text;
}

}  // namespace quill
