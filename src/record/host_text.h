#pragma once
// The host's bytes as UTF-8 text, as a recording keeps them: Telnet commands taken out
// as the session's Telnet layer frames them (IAC IAC is one byte 255, a subnegotiation
// runs to the first SE), the rest decoded from the session's character set. A character
// or a Telnet command cut by the end of a read is completed by the next read.
#include <cstdint>
#include <span>
#include <string>

#include "terminal/session_types.h"

namespace quill {

class HostTextDecoder {
 public:
  // Appends the text of bytes to out. Bytes the code page has no character for, and
  // malformed UTF-8, become U+FFFD. CSI sequences between the two bytes of a
  // double-byte character (a character in two colours) come out before it, so the
  // character stays whole.
  void Decode(std::span<const uint8_t> bytes, TLangType lang, std::string& out);

 private:
  std::span<const uint8_t> StripTelnet(std::span<const uint8_t> bytes);
  void DoubleByteText(std::span<const uint8_t> bytes, uint32_t codePage, std::string& out);
  void Utf8Text(std::span<const uint8_t> bytes, std::string& out);

  enum class Telnet : uint8_t { Data, Iac, Option, Subnegotiation };
  Telnet telnet_ = Telnet::Data;
  std::string data_;  // scratch: a read without its Telnet commands
  // What the last read cut off: the start of a character, with the colour sequences a
  // double-byte character may have between its two bytes.
  std::string held_;
};

}  // namespace quill
