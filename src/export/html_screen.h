#pragma once
// The window's 24 rows as a small HTML document. Qt-free.
#include <string>

namespace quill {

class Terminal;

// One <pre> of spans in the painter's 16 colours (reverse swapped, bold and bright
// background brightened, blinking text in its shown phase), bold and underline as
// styles, a double-width character written once, text UTF-8 with &, < and > escaped.
std::string ScreenHtml(const Terminal& terminal);

}  // namespace quill
