#pragma once
// The mouse selection: a rectangle of window cells, bounds inclusive, not put in order
// (a rectangle that ends left of or above its start selects nothing).
#include <QString>
#include <cstdint>

namespace quill {

class Terminal;

struct Selection {
  bool FSelActive = false;
  int32_t FSelLeft = 0;
  int32_t FSelTop = 0;
  int32_t FSelRight = 0;
  int32_t FSelBottom = 0;

  // Row is a window row, col a ring column; viewCol the first ring column shown.
  bool IsCellSelected(int row, int col, int viewCol) const {
    return FSelActive && FSelLeft + viewCol <= col && col <= FSelRight + viewCol && FSelTop <= row &&
           row <= FSelBottom;
  }
};

// The clipboard text of a selection: one code unit per narrow cell or double-width
// character (as ShownCode gives it: what the screen shows), rows joined by CR LF, no line end after the last. Bounds beyond the
// window are cut back to it; empty when nothing is selected.
QString SelectionText(const Terminal& terminal, const Selection& selection);

}  // namespace quill
