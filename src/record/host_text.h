#pragma once
// The host's bytes as UTF-8 text, as a recording keeps them: Telnet commands taken out
// as the session's Telnet layer frames them (IAC IAC is one byte 255, a subnegotiation
// runs to the first SE), the rest decoded from the session's character set. A character
// or a Telnet command cut by the end of a read is completed by the next read.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "terminal/session_types.h"

namespace quill {

class HostTextDecoder {
 public:
  // Writes the text of bytes at out, escaped as the inside of a JSON string (as
  // AppendJsonString escapes it), in one pass; returns the end of what it wrote. out
  // has room for Room(bytes.size()) bytes. Bytes the code page has no character for,
  // and malformed UTF-8, become U+FFFD. CSI sequences between the two bytes of a
  // double-byte character (a character in two colours) come out before it, so the
  // character stays whole.
  char* Decode(std::span<const uint8_t> bytes, TLangType lang, char* out);
  // Room for the text of size bytes: six bytes each at most (an escaped control), for
  // them and for what the last read left, and a word of slack for whole-word writes.
  size_t Room(size_t size) const { return (size + held_.size()) * 6 + 8; }

 private:
  std::span<const uint8_t> StripTelnet(std::span<const uint8_t> bytes);
  char* DoubleByteText(std::span<const uint8_t> bytes, uint32_t codePage, char* out);
  char* Utf8Text(std::span<const uint8_t> bytes, char* out);

  enum class Telnet : uint8_t { Data, Iac, Option, Subnegotiation };
  Telnet telnet_ = Telnet::Data;
  std::string data_;  // scratch: a read without its Telnet commands
  // What the last read cut off: the start of a character, with the colour sequences a
  // double-byte character may have between its two bytes.
  std::string held_;
  std::string joined_;  // scratch: held_ and the next read
};

}  // namespace quill
