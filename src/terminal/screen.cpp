// The screen model: the ring of lines, blanking, line moves, scrolling and the cursor.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "terminal/terminal.h"
#include "terminal/trace_text.h"

namespace quill {

Terminal::Terminal(TerminalOwner& owner) : owner_(owner) {}

ScreenCell* Terminal::StoreLine(int ringLine) {
  lines_[ringLine] = std::make_unique<ScreenCell[]>(LineCells);
  return lines_[ringLine].get();
}

const ScreenCell* Terminal::UnusedLine() {
  static const ScreenCell unused[LineCells]{};
  return unused;
}

int Terminal::ViewRingIndex(int row) const {
  const int line = row + view_.Origin();
  return line > RingSize - 1 ? line - RingSize : line;
}

namespace {

// Blanks cells [first, last] of a line: kind narrow, code ' ', the pen, each cell's lead
// and trail bytes kept (kKeepBytes) or, when every one of them is known to be 0, simply
// overwritten with the same 0. The cells are written as 32-bit words: kind; lead, trail
// and code; attribute. Four cells are three 16-byte vectors whose pattern repeats; the
// cells after the last group go word by word.
template <bool kKeepBytes>
void BlankRange(ScreenCell* line, int first, int last, CellAttribute penAttr) {
  static_assert(std::endian::native == std::endian::little);
  static_assert(sizeof(ScreenCell) == 12 && offsetof(CellChar, lead) == 4 && offsetof(CellChar, code) == 6 &&
                offsetof(ScreenCell, attr) == 8);
  using Lanes = uint32_t __attribute__((vector_size(16)));
  uint32_t pen = 0;
  std::memcpy(&pen, &penAttr, sizeof pen);
  const uint32_t code = uint32_t(u' ') << 16;
  const uint32_t keep[3] = {0, 0xFFFF, 0};
  const uint32_t blank[3] = {ckNarrow, code, pen};
  const Lanes keepLanes[3] = {{0, 0xFFFF, 0, 0}, {0xFFFF, 0, 0, 0xFFFF}, {0, 0, 0xFFFF, 0}};
  const Lanes blankLanes[3] = {{ckNarrow, code, pen, ckNarrow}, {code, pen, ckNarrow, code}, {pen, ckNarrow, code, pen}};

  auto* bytes = reinterpret_cast<unsigned char*>(line + first);
  int col = first;
  for (; col + 4 <= last + 1; col += 4, bytes += 4 * sizeof(ScreenCell)) {
    for (int k = 0; k < 3; ++k) {
      Lanes lanes = blankLanes[k];
      if constexpr (kKeepBytes) {
        Lanes old;
        std::memcpy(&old, bytes + k * sizeof(Lanes), sizeof old);
        lanes |= old & keepLanes[k];
      }
      std::memcpy(bytes + k * sizeof(Lanes), &lanes, sizeof lanes);
    }
  }
  for (; col <= last; ++col, bytes += sizeof(ScreenCell)) {
    for (int k = 0; k < 3; ++k) {
      uint32_t word = blank[k];
      if constexpr (kKeepBytes) {
        uint32_t old;
        std::memcpy(&old, bytes + k * sizeof old, sizeof old);
        word |= old & keep[k];
      }
      std::memcpy(bytes + k * sizeof word, &word, sizeof word);
    }
  }
}

}  // namespace

void Terminal::BlankCells(int ringLine, int firstCol, int lastCol) {
  if (leadBytesStored_)
    BlankRange<true>(Line(ringLine), firstCol, lastCol, FPen);
  else
    BlankRange<false>(Line(ringLine), firstCol, lastCol, FPen);
}

// The cursor is forced onto the screen's rows and off negative columns before a cell
// at it is touched, so no cell is ever written out of place whatever the fields hold.
int Terminal::CursorRingLine() {
  if (FCursorRow < 0 || FCursorRow >= FRows) FCursorRow = std::clamp(FCursorRow, 0, FRows - 1);
  if (FCursorCol < 0) FCursorCol = 0;
  return RingIndex(FCursorRow);
}

void Terminal::ClearRows(int first, int count) {
  if (count <= 0) return;
  const int64_t last = std::min<int64_t>(int64_t(first) + count - 1, FRows - 1);
  for (int64_t row = std::max(first, 0); row <= last; ++row) BlankCells(RingIndex(int(row)), 0, FCols - 1);
}

void Terminal::ClearLinePart(char mode) {
  int64_t first = 0;
  int64_t last = 0;
  switch (mode) {
    case '0':
      first = FCursorCol;
      last = FCols - 1;
      break;
    case '1':
      last = std::min<int64_t>(FCursorCol, LineCells - 1);
      break;
    case '2':
      last = FCols - 1;
      break;
    default:
      return;
  }
  const int line = CursorRingLine();
  if (owner_.IsLogging())
    owner_.LogText((TraceText() << "clear a line: " << FCursorRow << " from:" << first << "," << last).View());
  first = std::max<int64_t>(first, 0);
  if (first <= last) BlankCells(line, int(first), int(last));
}

void Terminal::MoveLines(int first, int count, int delta) {
  if (first < 0 || first >= FRows || count < 1 || delta == 0) return;
  constexpr int kMovedCells = LineCells - 1;  // the last column stays where it is
  const auto copyRow = [this](int64_t from, int64_t to) {
    const ScreenCell* source = Line(RingIndex(int(from)));
    std::copy(source, source + kMovedCells, Line(RingIndex(int(to))));
  };
  const int64_t lastSource = std::min<int64_t>(int64_t(first) + count - 1, FRows - 1);
  if (delta > 0) {
    // Bottom up, so that no row is overwritten before it has been copied.
    for (int64_t row = std::min<int64_t>(lastSource, int64_t(FRows) - 1 - delta); row >= first; --row)
      copyRow(row, row + delta);
  } else {
    for (int64_t row = std::max<int64_t>(first, -int64_t(delta)); row <= lastSource; ++row)
      copyRow(row, row + delta);
  }
}

void Terminal::SetCursor(int col, int row) {
  FCursorCol = std::clamp(col, 0, FCols - 1);
  FCursorRow = std::clamp(row, 0, FRows - 1);
  UpdateCaret();
}

void Terminal::SetCursorClamped(int64_t col, int64_t row) {
  SetCursor(int(std::clamp<int64_t>(col, 0, FCols - 1)), int(std::clamp<int64_t>(row, 0, FRows - 1)));
}

void Terminal::SaveCursor() {
  FSavedCol = FCursorCol;
  FSavedRow = FCursorRow;
}

void Terminal::RestoreCursor() {
  FCursorCol = FSavedCol;
  FCursorRow = FSavedRow;
  UpdateCaret();
}

void Terminal::CursorDown() {
  FCursorRow += 1;
  if (owner_.IsLogging()) owner_.LogText((TraceText() << "-" << FCursorRow << "-CursorDown-" << FRows << "-").View());
  ifScrollUp();
  UpdateCaret();
}

bool Terminal::ifScrollUp() {
  // With 24 rows the bottom margin is the limit; the second test keeps the cursor on
  // the screen even if the margin was set beyond it.
  if (FCursorRow < FBottomMargin && FCursorRow < FRows) return false;
  FCursorRow -= 1;
  if (owner_.IsLogging()) owner_.LogText(u"do ifScrollUp");
  ScrollUp();
  return true;
}

void Terminal::ScrollUp() {
  if (FBottomMargin == 24) {
    if (owner_.IsLogging()) owner_.LogText((TraceText() << "ScrollUp inc: " << FOrigin).View());
    FOrigin = FOrigin == RingSize - 1 ? 0 : FOrigin + 1;
    if (FOrigin + FRows > RingSize - 1) FRingWrapped = true;
    ClearRows(FRows - 1, 1);
    view_.FollowOutput();
  } else {
    if (owner_.IsLogging()) owner_.LogText((TraceText() << "ScrollUp Buttom: " << FBottomMargin).View());
    MoveLines(FTopMargin, FBottomMargin - FTopMargin + 1, -1);
    ClearRows(FBottomMargin - 1, 1);
  }
  InvalidateAll();
}

void Terminal::ScrollDown() {
  MoveLines(FTopMargin - 1, FBottomMargin - FTopMargin, 1);
  ClearRows(FTopMargin - 1, 1);
  InvalidateAll();
}

void Terminal::ResetScreen() {
  ClearRows(0, FRows);
  SetCursor(0, 0);
  InvalidateAll();
}

}  // namespace quill
