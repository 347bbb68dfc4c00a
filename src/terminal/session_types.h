#pragma once
// Per-session settings shared by the terminal, the Telnet layer and the session log.
#include <cstdint>

#include "charset/code_pages.h"

namespace quill {

// The session character set: host code pages 950, 936, UTF-8 and Big5-UAO. A Big5-UAO
// session is a Big5 session in all but its code page.
enum class TLangType : uint8_t { Big5 = 0, GB = 1, UTF8 = 2, Big5UAO = 3 };

// The code page of a double-byte session's text.
constexpr uint32_t BaseCodePage(TLangType lang) {
  if (lang == TLangType::GB) return kCodePageGB;
  return lang == TLangType::Big5UAO ? kCodePageBig5UAO : kCodePageBig5;
}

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
