#pragma once
// Keys written as text: what `quillmere-cli connect --send` types and what a site keeps
// for its post-login keys and anti-idle text. UTF-8 with the escapes \r (the Enter key),
// \n, \e, \t, \\ and \xHH (the character U+00HH, typed as that one byte).
#include <stdexcept>
#include <string>
#include <string_view>

namespace quill {

class KeyTextError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The text as UTF-16. Throws KeyTextError on an unknown or cut escape and on bytes that
// are not UTF-8.
std::u16string DecodeKeyText(std::string_view text);

// The written form DecodeKeyText reads back unchanged: the five named escapes, \xHH for
// the other controls below U+00A0, everything else as UTF-8 (a lone surrogate, which no
// keyboard types, as U+FFFD).
std::string EncodeKeyText(std::u16string_view keys);

}  // namespace quill
