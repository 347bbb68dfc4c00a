#pragma once
// Sees each read's new bytes as the host sent them, Telnet commands and all, once the
// read is processed (a session recording listens here).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "terminal/session_types.h"

namespace quill {

// The bytes a session reads into: held bytes of the last read, then the new ones.
constexpr size_t kReceiveBufferSize = 65536;
using ReceiveBuffer = std::unique_ptr<uint8_t[]>;

class ReceiveTap {
 public:
  // read: a read's new bytes, inside buffer (kReceiveBufferSize bytes), which the core
  // reads no more. Returns a buffer of that size for the core's next reads: buffer
  // itself when the tap copied what it needs, or another when it keeps buffer, so a
  // large read is handed over without a copy. lang: the session's character set.
  virtual ReceiveBuffer HostBytes(ReceiveBuffer buffer, std::span<const uint8_t> read, TLangType lang) = 0;

 protected:
  ~ReceiveTap() = default;
};

}  // namespace quill
