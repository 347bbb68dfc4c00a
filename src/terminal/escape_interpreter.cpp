// The escape interpreter: ESC and CSI sequences (ANSI/VT100 core plus the SCO console's
// private '=' forms) carried out on the screen model. Parameters are decimal numbers
// taken modulo 2^32 as unsigned values, so a huge parameter is simply a large count and
// every computation with one is done in 64 bits before it is clamped.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

#include "terminal/terminal.h"
#include "terminal/trace_text.h"

namespace quill {

namespace {

constexpr int kNoByte = -1;

// Columns this far right all discard text alike; capping there keeps the column well
// inside 32 bits however far a host moves it, with room left for tabs.
constexpr int64_t kFarColumn = std::numeric_limits<int32_t>::max() / 2;

bool IsDigit(uint8_t b) { return b >= '0' && b <= '9'; }

// The byte at 1-based position pos, or kNoByte beyond the collected bytes.
int ByteAt(std::span<const uint8_t> escBuf, int pos) {
  return pos >= 1 && size_t(pos) <= escBuf.size() ? escBuf[size_t(pos) - 1] : kNoByte;
}

uint32_t NumberAt(std::span<const uint8_t> escBuf, int pos) { return uint32_t(ParseNumber(escBuf, pos).value); }

// The first parameter as a count: 0 (or none) means 1.
uint32_t CountParam(std::span<const uint8_t> escBuf) { return std::max<uint32_t>(NumberAt(escBuf, 2), 1); }

// Finals whose '=' form differs from their normal form.
bool HasEqualsForm(uint8_t finalByte) { return std::string_view("ABeCaDEFGHfIJKLMr").find(char(finalByte)) != std::string_view::npos; }

// A colour index 0..15 in octal digits, as the colour report writes it.
int WriteOctal(uint8_t index, uint8_t* out) {
  if (index < 8) {
    out[0] = uint8_t('0' + index);
    return 1;
  }
  out[0] = '1';
  out[1] = uint8_t('0' + index - 8);
  return 2;
}

}  // namespace

ParsedNumber ParseNumber(std::span<const uint8_t> escBuf, int pos) {
  if (pos < 1) return {0, pos};
  uint32_t value = 0;  // wraps modulo 2^32, as a parameter too long for 32 bits does
  size_t index = size_t(pos) - 1;
  for (; index < escBuf.size() && IsDigit(escBuf[index]); ++index) value = value * 10 + uint32_t(escBuf[index] - '0');
  return {int32_t(value), int(index) + 1};
}

void Terminal::ExecuteEscape(std::span<const uint8_t> escBuf, uint8_t finalByte) {
  if (escBuf.empty())
    ExecuteEsc(finalByte);
  else if (escBuf[0] == '[')
    ExecuteCsi(escBuf, finalByte);
  // Anything else (character set designations and the like) is ignored.
}

void Terminal::ExecuteEsc(uint8_t finalByte) {
  switch (finalByte) {
    case '7':
      SaveCursor();
      break;
    case '8':
      RestoreCursor();
      break;
    case 'E':
      FCursorRow += 1;
      ifScrollUp();
      break;
    case 'H':
      FPen.flags |= cfLineDrawing;
      break;
    case 'M':
      if (FCursorRow > FTopMargin - 1)
        FCursorRow -= 1;
      else
        ScrollDown();
      break;
    case 'c':
      ResetScreen();
      break;
    default:
      break;
  }
}

void Terminal::ExecuteCsi(std::span<const uint8_t> escBuf, uint8_t finalByte) {
  if (finalByte == 'm') {  // by far the most frequent, and without a '=' form
    SelectGraphicRendition(escBuf);
    return;
  }
  if (ByteAt(escBuf, 2) == '=' && HasEqualsForm(finalByte)) {
    ExecuteCsiEqualsForm(escBuf, finalByte);
    return;
  }
  const int64_t row = FCursorRow;
  switch (finalByte) {
    case '@':
      InsertCharacters(CountParam(escBuf));
      break;
    case 'A':
      FCursorRow = int(std::max<int64_t>(row - CountParam(escBuf), 0));
      UpdateCaret();
      break;
    case 'B':
    case 'e':
      FCursorRow = int(std::min<int64_t>(row + CountParam(escBuf), FRows - 1));
      UpdateCaret();
      break;
    case 'C':
    case 'a':
      CursorForward(CountParam(escBuf));
      break;
    case 'D':
      FCursorCol = int(std::max<int64_t>(int64_t(FCursorCol) - CountParam(escBuf), 0));
      UpdateCaret();
      break;
    case 'E':
      FCursorRow = int(std::min<int64_t>(row + CountParam(escBuf), FRows - 1));
      FCursorCol = 0;
      UpdateCaret();
      break;
    case 'F':
      FCursorRow = int(std::max<int64_t>(row - CountParam(escBuf), 0));
      FCursorCol = 0;
      UpdateCaret();
      break;
    case 'G':
      SetCursorClamped(int64_t(CountParam(escBuf)) - 1, FCursorRow);
      break;
    case 'H':
    case 'f':
      CursorPosition(escBuf);
      break;
    case 'J':
      EraseInDisplay(escBuf);
      break;
    case 'K':
      EraseInLine(NumberAt(escBuf, 2));
      break;
    case 'L':
      InsertLines(CountParam(escBuf));
      break;
    case 'M':
      DeleteLines(CountParam(escBuf));
      break;
    case 'P':
      DeleteCharacters(CountParam(escBuf));
      break;
    case 'S':
      ScrollScreenUp(CountParam(escBuf));
      break;
    case 'T':
      ScrollScreenDown(CountParam(escBuf));
      break;
    case 'X':
      EraseCharacters(CountParam(escBuf));
      break;
    case 'Z':
      BackTab(CountParam(escBuf));
      break;
    case 'h':
    case 'l':
      SetMode(escBuf, finalByte == 'h');
      break;
    case 'n': {
      const uint32_t request = NumberAt(escBuf, 2);
      if (request == 93) FPen.flags |= cfJapanese;
      if (request == 94) FPen.flags |= cfKorean;
      break;  // no status report is ever sent
    }
    case 'r':
      SetScrollRegion(escBuf);
      break;
    case 's':
      SaveCursor();
      break;
    case 'u':
      RestoreCursor();
      break;
    default:
      break;
  }
}

void Terminal::ExecuteCsiEqualsForm(std::span<const uint8_t> escBuf, uint8_t finalByte) {
  const int byte3 = ByteAt(escBuf, 3);
  switch (finalByte) {
    case 'C':
    case 'a': {
      const uint32_t shape = NumberAt(escBuf, 3);
      if (shape == 10) SetCursorHidden(false);
      if (shape == 14) SetCursorHidden(true);
      break;
    }
    case 'D':
    case 'E': {
      const uint16_t flag = finalByte == 'D' ? cfBrightBackground : cfBlink;
      if (byte3 == '0') FPen.flags &= uint16_t(~flag);
      if (byte3 == '1') FPen.flags |= flag;
      break;
    }
    case 'F':
      FPen.colour = uint8_t((FPen.colour & 0xF0u) | NumberAt(escBuf, 3));
      break;
    case 'G':
    case 'K':
      FPen.colour = uint8_t((FPen.colour & 0x0Fu) | (NumberAt(escBuf, 3) * 16u));
      break;
    case 'H':
    case 'f':
    case 'J':
      FPen.colour ^= 0x0F;
      break;
    case 'I':
      FPen.colour ^= 0xF0;
      break;
    case 'M':
      ReportColours(uint8_t(byte3));
      break;
    case 'r':
      FTopMargin = 1;
      FBottomMargin = 24;
      break;
    default:
      break;  // A, B, e and L have a '=' form that does nothing
  }
}

void Terminal::SetCursorHidden(bool hidden) {
  FCursorHidden = hidden;
  owner_.SetCursorHidden(hidden);
}

void Terminal::CursorForward(uint32_t n) {
  int64_t col = int64_t(FCursorCol) + n;
  if (col >= FCols) {
    if (AutoWrap) {
      col -= FCols;
      FCursorRow = std::min(FCursorRow + 1, FRows - 1);
    } else {
      col = FCols - 1;
    }
  }
  FCursorCol = int(std::min(col, kFarColumn));
  UpdateCaret();
}

void Terminal::CursorPosition(std::span<const uint8_t> escBuf) {
  const ParsedNumber row = ParseNumber(escBuf, 2);
  const int64_t rowNumber = std::max<uint32_t>(uint32_t(row.value), 1);
  const int64_t colNumber = ByteAt(escBuf, row.next) == ';' ? NumberAt(escBuf, row.next + 1) : 1;
  SetCursorClamped(colNumber - 1, rowNumber - 1);
}

void Terminal::EraseInDisplay(std::span<const uint8_t> escBuf) {
  const int mode = escBuf.size() == 2 ? escBuf[1] : '0';
  if (mode == '0') ClearRows(FCursorRow, FRows - FCursorRow);
  if (mode == '1') ClearRows(0, FCursorRow);
  if (mode == '2') ClearRows(0, FRows);
  InvalidateAll();
}

void Terminal::EraseInLine(uint32_t mode) {
  if (mode > 2) return;
  ClearLinePart(char('0' + mode));
  InvalidateRow(FCursorRow);
}

void Terminal::InsertCharacters(uint32_t n) {
  const int ringLine = CursorRingLine();
  const int64_t col = FCursorCol;
  if (FCols - col - n <= 0) {
    ClearLinePart('0');
    InvalidateRow(FCursorRow);
    return;
  }
  ScreenCell* line = Line(ringLine);
  std::copy_backward(line + col, line + (FCols - int(n)), line + FCols);
  BlankCells(ringLine, int(col), int(col + n - 1));
  InvalidateRow(FCursorRow);
}

void Terminal::DeleteCharacters(uint32_t n) {
  const int ringLine = CursorRingLine();
  const int64_t col = FCursorCol;
  if (col >= FCols) return;
  ScreenCell* line = Line(ringLine);
  if (col + n < FCols) std::copy(line + col + n, line + FCols, line + col);
  BlankCells(ringLine, int(std::max<int64_t>(col, FCols - int64_t(n))), FCols - 1);
  InvalidateRow(FCursorRow);
}

void Terminal::EraseCharacters(uint32_t n) {
  const int ringLine = CursorRingLine();
  const int64_t col = FCursorCol;
  if (col >= FCols) return;
  BlankCells(ringLine, int(col), int(std::min<int64_t>(col + n - 1, FCols - 1)));
  InvalidateRow(FCursorRow);
}

void Terminal::InsertLines(uint32_t n) {
  const int rows = int(std::min<uint32_t>(n, uint32_t(FRows)));  // more would push out every row alike
  MoveLines(FCursorRow, FRows - FCursorRow, rows);
  ClearRows(FCursorRow, rows);
  InvalidateAll();
}

void Terminal::DeleteLines(uint32_t n) {
  const int64_t row = FCursorRow;
  if (owner_.IsLogging()) owner_.LogText((TraceText() << row + n << "," << FRows - row - n << "," << -int64_t(n)).View());
  const int rows = int(std::min<uint32_t>(n, uint32_t(FRows)));
  MoveLines(FCursorRow + rows, FRows - FCursorRow - rows, -rows);
  const int firstBlank = std::max(FCursorRow, FRows - rows);
  ClearRows(firstBlank, FRows - firstBlank);
  InvalidateAll();
}

void Terminal::ScrollScreenUp(uint32_t n) {
  const int rows = int(std::min<uint32_t>(n, uint32_t(FRows)));
  MoveLines(rows, FRows - rows, -rows);
  ClearRows(FRows - rows, rows);
  InvalidateAll();
}

void Terminal::ScrollScreenDown(uint32_t n) {
  const int rows = int(std::min<uint32_t>(n, uint32_t(FRows)));
  MoveLines(0, FRows - rows, rows);
  ClearRows(0, rows);
  InvalidateAll();
}

// To the n-th tab stop (multiples of 8) left of the cursor, or column 0.
void Terminal::BackTab(uint32_t n) {
  const int64_t col = FCursorCol;
  const int64_t stop = col <= 0 ? 0 : 8 * ((col - 1) / 8) - 8 * (int64_t(n) - 1);
  FCursorCol = int(std::max<int64_t>(stop, 0));
  UpdateCaret();
}

void Terminal::SetMode(std::span<const uint8_t> escBuf, bool set) {
  if (ByteAt(escBuf, 2) != '?') return;
  const uint32_t mode = NumberAt(escBuf, 3);
  if (mode == 7) AutoWrap = set;
  if (mode == 25) SetCursorHidden(!set);
}

// A bottom of 0 means the last row, as a top of 0 means the first; a region whose top
// lies below its bottom is refused and the margins stay as they were, so that line
// feeds always have a region to scroll.
void Terminal::SetScrollRegion(std::span<const uint8_t> escBuf) {
  const ParsedNumber top = ParseNumber(escBuf, 2);
  uint32_t topRow = uint32_t(top.value);
  uint32_t bottomRow = ByteAt(escBuf, top.next) == ';' ? NumberAt(escBuf, top.next + 1) : 24;
  if (bottomRow > 24 || bottomRow == 0) bottomRow = 24;
  if (topRow == 0) topRow = 1;
  if (topRow > bottomRow) return;
  FTopMargin = int(topRow);
  FBottomMargin = int(bottomRow);
}

void Terminal::SelectGraphicRendition(std::span<const uint8_t> escBuf) {
  const std::span<const uint8_t> params = escBuf.subspan(1);
  if (params.size() <= 8) return SelectGraphicRendition(PackSgrParameters(params), uint32_t(params.size()));
  FSgrRepeat = 0;
  FPen = SgrEffectOf(params).AppliedTo(FPen);
}

// A host marks the text that follows as Korean by sending SGR 42;32 three times in a
// row, or as Japanese by sending SGR 40;30 three times in a row.
void Terminal::MarkCodePageBySgrRepeat(uint64_t params) {
  const auto advance = [this](int32_t start) {
    if (FSgrRepeat < start)
      FSgrRepeat = start;
    else if (FSgrRepeat < std::numeric_limits<int32_t>::max())
      FSgrRepeat += 1;
  };
  // PackSgrParameters of the text, at compile time.
  constexpr auto packed = [](std::string_view text) {
    uint64_t word = 0;
    for (size_t i = text.size(); i-- > 0;) word = word << 8 | uint8_t(text[i]);
    return word;
  };
  constexpr uint64_t kKorean = packed("42;32");
  constexpr uint64_t kJapanese = packed("40;30");
  if (params == kKorean) {
    advance(947);
    if (FSgrRepeat == 949) FPen.flags |= cfKorean;
  } else if (params == kJapanese) {
    advance(930);
    if (FSgrRepeat == 932) FPen.flags |= cfJapanese;
  } else {
    FSgrRepeat = 0;
  }
}

// The pen's colour indices in octal: foreground then background for order '0',
// background then foreground for '1', each pair ended by a line feed.
void Terminal::ReportColours(uint8_t order) {
  if (order != '0' && order != '1') return;
  const uint8_t foreground = FPen.colour & 0x0F;
  const uint8_t background = FPen.colour >> 4;
  uint8_t reply[5];
  int length = WriteOctal(order == '0' ? foreground : background, reply);
  length += WriteOctal(order == '0' ? background : foreground, reply + length);
  reply[length++] = '\n';
  owner_.SendReply(reply, length);
}

}  // namespace quill
