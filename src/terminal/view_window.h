#pragma once
// The window the user moves over the screen model: which ring lines and columns it
// shows (scroll-back and panning) and the mouse selection on it. It is the only writer
// of them; the screen model asks it to follow new output, and the widget, the
// command-line tool's screen and pictures read where it is.
#include <cstdint>

namespace quill {

// The mouse selection: a rectangle of window cells, bounds inclusive, not put in order
// (a rectangle that ends left of or above its start selects nothing).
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

class ViewWindow {
 public:
  static constexpr int MaxCol = 240;  // the last first column a pan can show

  // The ring it moves over: the live screen's first ring line, and whether the ring has
  // wrapped (all its lines hold scroll-back). Read at every move.
  ViewWindow(const int32_t& liveOrigin, const bool& ringWrapped) : liveOrigin_(liveOrigin), ringWrapped_(ringWrapped) {}

  int32_t Origin() const { return origin_; }  // the ring line on window row 0
  int32_t Col() const { return col_; }        // the first ring column shown
  bool Panning() const { return panning_; }

  // Positive lines show older ones; never beyond the oldest kept line or the live screen.
  void ScrollBy(int lines);
  // The first ring column shown, 0 to MaxCol.
  void ShowColumn(int col);
  // Shows ring line `ringLine` (a kept one) unless the window shows it already: in the
  // middle of the window where the kept lines allow.
  void ShowRingLine(int ringLine, int rows);
  // Back to the live screen and its first column.
  void ResetToLive();
  // The screen scrolled up: the window stays on the live screen, unless it is being
  // dragged.
  void FollowOutput();

  // A drag from window cell (col, row): the content follows the pointer, so down shows
  // older lines and left later columns.
  void StartPan(int col, int row);
  void PanTo(int col, int row);
  void EndPan() { panning_ = false; }

  const Selection& Sel() const { return sel_; }
  bool Selecting() const { return selecting_; }
  // A press of another button hides the rectangle (what the Copy command asks for stays).
  void HideSelection();
  void StartSelection(int col, int row);
  // Returns whether the rectangle changed.
  bool DragSelectionTo(int col, int row);
  // The end of a drag; a click, or a drag that ends left of or above its start,
  // selects nothing.
  void EndSelection(int col, int row);
  void SelectAll(int cols, int rows);
  // Returns whether a selection was there to clear.
  bool ClearSelection();

 private:
  // The window moved `back` lines towards the older ones from ring line `from`, within
  // the kept lines.
  void MoveFrom(int32_t from, int64_t back);

  const int32_t& liveOrigin_;
  const bool& ringWrapped_;
  int32_t origin_ = 0;
  int32_t col_ = 0;
  bool panning_ = false;
  int32_t panOrigin_ = 0;  // where the drag started: the window and the pointer's cell
  int32_t panCol_ = 0;
  int32_t panFromCol_ = 0;
  int32_t panFromRow_ = 0;
  Selection sel_;
  bool selecting_ = false;
};

}  // namespace quill
