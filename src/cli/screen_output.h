#pragma once
// The visible screen as the command-line tool prints it. Both forms are read by scripts
// and tests: keep them stable.
#include <string>
#include <string_view>

#include "terminal/terminal.h"

namespace quill {

// 24 lines, each the row's characters as UTF-8 followed by a newline: a double-width
// character once, its right half and pending lead bytes nothing, code 0 a space, a
// control character as a visible escape ("\x1b", "\u202e"); trailing spaces removed.
std::string ScreenText(const Terminal& terminal);

// One JSON object: cursor [col,row], pen {flags,colour}, margins [top,bottom] and rows,
// 24 arrays of 80 cells {kind,code,lead,trail,flags,colour}, followed by a newline.
std::string ScreenCellsJson(const Terminal& terminal);

// UTF-16 units as UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace quill
