#pragma once
// Text on its way to the host: the session's character set and Telnet's IAC rule.
#include <string>
#include <string_view>

#include "terminal/session_types.h"

namespace quill {

// UTF-16 text in the session's character set: UTF-8, or code page 950/936/Big5-UAO
// (characters the code page lacks become '?'), translated to the other Chinese code page
// when chineseTrans is set (not for UTF-8). A lone surrogate becomes '?' in UTF-8.
std::string EncodeForHost(std::u16string_view text, TLangType lang, bool chineseTrans);

// Telnet user data: every byte 255 (IAC) doubled.
std::string DoubleIac(std::string_view bytes);

}  // namespace quill
