#include "terminal/view_window.h"

#include <algorithm>
#include <utility>

#include "terminal/terminal.h"

namespace quill {

namespace {

// Kept scroll-back lines once the ring has wrapped: the ring less the visible screen.
constexpr int kKeptBackLines = Terminal::RingSize - 24;

int Modulo(int64_t value, int modulus) {
  const int64_t r = value % modulus;
  return int(r < 0 ? r + modulus : r);
}

}  // namespace

void ViewWindow::MoveFrom(int32_t from, int64_t back) {
  if (!ringWrapped_) {
    origin_ = int32_t(std::clamp<int64_t>(from - back, 0, liveOrigin_));
    return;
  }
  // Ring lines repeat: count the lines behind the live screen instead.
  const int64_t behind = std::clamp<int64_t>(Modulo(int64_t(liveOrigin_) - from, Terminal::RingSize) + back, 0, kKeptBackLines);
  origin_ = Modulo(liveOrigin_ - behind, Terminal::RingSize);
}

void ViewWindow::ScrollBy(int lines) { MoveFrom(origin_, lines); }

void ViewWindow::ShowColumn(int col) { col_ = std::clamp(col, 0, MaxCol); }

void ViewWindow::ShowRingLine(int ringLine, int rows) {
  if (Modulo(int64_t(ringLine) - origin_, Terminal::RingSize) < rows) return;
  const int ahead = Modulo(int64_t(ringLine) - liveOrigin_, Terminal::RingSize);
  if (ahead < rows) {
    origin_ = liveOrigin_;  // on the live screen
    return;
  }
  // The window's first line `back` lines behind the live screen's shows the line on
  // row back - behind.
  const int behind = Terminal::RingSize - ahead;
  MoveFrom(liveOrigin_, behind + rows / 2);
}

void ViewWindow::ResetToLive() {
  origin_ = liveOrigin_;
  col_ = 0;
}

void ViewWindow::FollowOutput() {
  if (!panning_) origin_ = liveOrigin_;
}

void ViewWindow::StartPan(int col, int row) {
  panning_ = true;
  panOrigin_ = origin_;
  panCol_ = col_;
  panFromCol_ = col;
  panFromRow_ = row;
}

void ViewWindow::PanTo(int col, int row) {
  if (!panning_) return;
  MoveFrom(panOrigin_, int64_t(row) - panFromRow_);
  col_ = int32_t(std::clamp<int64_t>(int64_t(panCol_) + panFromCol_ - col, 0, MaxCol));
}

void ViewWindow::HideSelection() { sel_.FSelLeft = sel_.FSelTop = sel_.FSelRight = sel_.FSelBottom = -1; }

void ViewWindow::StartSelection(int col, int row) {
  sel_ = {true, col, row, -1, -1};
  selecting_ = true;
}

bool ViewWindow::DragSelectionTo(int col, int row) {
  if (!selecting_ || (col == sel_.FSelRight && row == sel_.FSelBottom)) return false;
  sel_.FSelRight = col;
  sel_.FSelBottom = row;
  return true;
}

void ViewWindow::EndSelection(int col, int row) {
  sel_.FSelRight = col;
  sel_.FSelBottom = row;
  if (sel_.FSelRight - sel_.FSelLeft < 1 && sel_.FSelBottom - sel_.FSelTop < 1) sel_.FSelActive = false;
  selecting_ = false;
}

void ViewWindow::SelectAll(int cols, int rows) { sel_ = {true, 0, 0, cols - 1, rows - 1}; }

bool ViewWindow::ClearSelection() { return std::exchange(sel_.FSelActive, false); }

}  // namespace quill
