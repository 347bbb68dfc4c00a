#pragma once
// Per-session settings shared by the terminal, the Telnet layer and the session log.
#include <cstdint>

namespace quill {

// The session character set: host code pages 950, 936 and UTF-8.
enum class TLangType : uint8_t { Big5 = 0, GB = 1, UTF8 = 2 };

// Kinds of log entry; TLogType is a set of them.
enum TLogTypes : uint8_t {
  ltLogInfo = 1u << 0,
  ltLogRFC = 1u << 1,
  ltLogControl = 1u << 2,
  ltLogText = 1u << 3,
  ltOverWrite = 1u << 4,
};
using TLogType = uint8_t;
inline constexpr TLogType kAllLogTypes = ltLogInfo | ltLogRFC | ltLogControl | ltLogText | ltOverWrite;

}  // namespace quill
