#pragma once
// The clipboard text of the mouse selection (kept by the terminal's view window).
#include <QString>

#include "terminal/view_window.h"

namespace quill {

class Terminal;

// The clipboard text of a selection: one code unit per narrow cell or double-width
// character (as ShownCode gives it: what the screen shows), rows joined by CR LF, no line end after the last. Bounds beyond the
// window are cut back to it; empty when nothing is selected.
QString SelectionText(const Terminal& terminal, const Selection& selection);

}  // namespace quill
