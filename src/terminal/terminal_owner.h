#pragma once
// What the terminal needs from the session that owns it. The session implements it;
// tests fake it. Screen damage is not reported here: the terminal keeps it (TakeDamage).
#include <cstdint>
#include <string_view>

#include "terminal/session_types.h"

namespace quill {

class TerminalOwner {
 public:
  virtual void SetCursorHidden(bool hidden) = 0; // host hides or shows the caret
  virtual void SendReply(const uint8_t* data, int count) = 0;  // unconverted bytes to the host
  virtual bool IsLogging() const = 0;            // a log file is open
  virtual TLogType LogType() const = 0;
  virtual void LogText(std::u16string_view text) = 0;  // no-op unless logging
  virtual void LogChar(char16_t code) = 0;             // no-op unless logging

 protected:
  ~TerminalOwner() = default;
};

}  // namespace quill
