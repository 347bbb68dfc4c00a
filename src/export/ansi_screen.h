#pragma once
// The window's cells as ANSI text: characters with SGR codes, only where the colours or
// flags change. Qt-free.
#include <string>

#include "terminal/view_window.h"

namespace quill {

class Terminal;

// The 24 rows of the window (the live screen unless scrolled back) as bytes in the
// session's character set (a double-width character of a Big5/GB session as the pair
// the host sent for it), rows joined by CR LF, trailing default blanks left out.
// Replayed on an empty screen it gives the same characters and colours.
std::string ScreenAnsi(const Terminal& terminal);

// The selected cells as text for a BBS editor: each ESC written as `escape` (the key
// such editors take for ESC, Ctrl+U on PTT), rows joined by CR LF. Empty when nothing
// is selected.
std::u16string SelectionAnsi(const Terminal& terminal, const Selection& selection, char16_t escape);

}  // namespace quill
