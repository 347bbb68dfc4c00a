#pragma once
// Sees each read's new bytes as the host sent them, before the Telnet layer takes them
// (a session recording listens here).
#include <cstdint>
#include <span>

#include "terminal/session_types.h"

namespace quill {

class ReceiveTap {
 public:
  // lang: the session's character set at this read.
  virtual void HostBytes(std::span<const uint8_t> bytes, TLangType lang) = 0;

 protected:
  ~ReceiveTap() = default;
};

}  // namespace quill
