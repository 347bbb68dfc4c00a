#pragma once
// The screen model (a ring of 97 lines of 321 cells, each stored from its first write),
// text output and the escape interpreter. Qt-free; talks to its session only through
// TerminalOwner.
#include <cstdint>
#include <memory>
#include <span>
#include <utility>

#include "terminal/screen_cell.h"
#include "terminal/session_types.h"
#include "terminal/sgr_effect.h"
#include "terminal/terminal_owner.h"
#include "terminal/view_window.h"

namespace quill {

// ParseNumber over an escape buffer whose positions count from 1.
struct ParsedNumber {
  int32_t value;
  int next;
};
ParsedNumber ParseNumber(std::span<const uint8_t> escBuf, int pos);

// Inline: the text loop asks it for every non-ASCII character.
inline bool IsWideChar(uint16_t code) {
  if (code < 0x1100) return false;
  if (code <= 0x115F) return true;
  if (code < 0x2E80) return false;
  if (code <= 0xA4CF)
    return code != 0x300A && code != 0x300B && code != 0x301A && code != 0x301B && code != 0x303F;
  return (code >= 0xAC00 && code <= 0xD7A3) || (code >= 0xF900 && code <= 0xFAFF) ||
         (code >= 0xFE30 && code <= 0xFE6F) || (code >= 0xFF00 && code <= 0xFF5F) ||
         (code >= 0xFFE0 && code <= 0xFFE6);
}

int Utf8SequenceLength(uint8_t first);

// Screen changes since the owner last took them.
struct TerminalDamage {
  uint32_t rows = 0;        // bit r set: screen row r changed
  bool all = false;         // the whole view changed
  bool caretMoved = false;  // the cursor moved; the caret should follow
};

class Terminal {
 public:
  static constexpr int RingSize = 97;
  static constexpr int LineCells = 321;

  explicit Terminal(TerminalOwner& owner);
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Damage is only marked here, cheaply, as text is written; the owner takes it once
  // per read. A row outside the 32 a mask holds marks the whole view.
  void InvalidateRow(int row) {
    if (unsigned(row) < 32)
      damage_.rows |= 1u << row;
    else
      damage_.all = true;
  }
  void InvalidateAll() { damage_.all = true; }
  void UpdateCaret() { damage_.caretMoved = true; }
  TerminalDamage TakeDamage() { return std::exchange(damage_, {}); }

  // Screen model.
  int RingIndex(int row) const {
    const int line = row + FOrigin;
    return line > RingSize - 1 ? line - RingSize : line;
  }
  // The ring line on window row `row` (the view window's, not the live screen's).
  int ViewRingIndex(int row) const;
  void ClearRows(int first, int count);
  void ClearLinePart(char mode);
  void MoveLines(int first, int count, int delta);
  void SetCursor(int col, int row);
  void SaveCursor();
  void RestoreCursor();
  void CursorDown();
  bool ifScrollUp();
  void ScrollUp();
  void ScrollDown();
  void ResetScreen();

  // Scroll-back, panning and selection.
  ViewWindow& View() { return view_; }
  const ViewWindow& View() const { return view_; }

  // The host's cursor, hidden by DECTCEM or ESC [=14C. The terminal is its one writer;
  // the owner hears of each change (TerminalOwner::SetCursorHidden).
  bool CursorHidden() const { return FCursorHidden; }
  void SetCursorHidden(bool hidden);

  // Text output: writes the character starting at bytes[0]; returns bytes consumed,
  // or -1 in a UTF-8 session when the sequence is longer than count.
  int PutText(const uint8_t* bytes, int count);
  // The run of characters that starts at bytes[0] and ends before the first byte below
  // 32 or equal to 255 (controls and IAC, which the Telnet layer handles), written
  // exactly as PutText would write them one by one.
  // Returns the bytes consumed, or -1 when the first character is an incomplete UTF-8
  // sequence (a later one ends the run: the next call returns -1 for it).
  int PutTextRun(const uint8_t* bytes, int count) {
    if (IsLoneAsciiInPlace(bytes, count)) return PutLoneAscii(bytes[0]);
    return PutRun(bytes, count);
  }

  // Carries out one complete escape sequence: escBuf holds the bytes after ESC
  // without the final byte.
  void ExecuteEscape(std::span<const uint8_t> escBuf, uint8_t finalByte);
  // ExecuteEscape for the final byte 'm', the most frequent, without the dispatch.
  void SelectGraphicRendition(std::span<const uint8_t> escBuf);
  // The same for parameters of 0 to 8 bytes (after '['), packed by PackSgrParameters.
  void SelectGraphicRendition(uint64_t params, uint32_t length) {
    if (length == 0) {
      FPen = CellAttribute{0, 7};
      return;
    }
    // Only the five bytes of a marking form can count; anything else ends a repeat.
    if (length == 5)
      MarkCodePageBySgrRepeat(params);
    else
      FSgrRepeat = 0;
    FPen = sgrEffects_.Get(params, length).AppliedTo(FPen);
  }

  // A cell to change from outside may be given any lead and trail bytes.
  ScreenCell& Cell(int ringLine, int col) {
    leadBytesStored_ = true;
    return Line(ringLine)[col];
  }
  const ScreenCell& Cell(int ringLine, int col) const {
    const ScreenCell* line = lines_[ringLine].get();
    return line ? line[col] : UnusedLine()[col];
  }

  // Session properties read by text output and changed by escapes.
  TLangType LangType = TLangType::Big5;
  bool ChineseTrans = false;
  bool AutoWrap = true;

  // Screen state.
  CellAttribute FPen{0, 7};
  int32_t FCursorCol = 0;
  int32_t FCursorRow = 0;
  int32_t FSavedCol = 0;
  int32_t FSavedRow = 0;
  const int32_t FCols = 80;
  const int32_t FRows = 24;
  int32_t FTopMargin = 1;
  int32_t FBottomMargin = 24;
  int32_t FOrigin = 0;
  bool FRingWrapped = false;
  int32_t FSgrRepeat = 0;

 private:
  // Screen model helpers.
  // A ring line's cells to write; a line gets its storage at its first write (a tab
  // seldom fills its scroll-back), as the default cells every line starts with.
  ScreenCell* Line(int ringLine) {
    ScreenCell* line = lines_[ringLine].get();
    return line ? line : StoreLine(ringLine);
  }
  [[gnu::cold]] ScreenCell* StoreLine(int ringLine);
  // What a line without storage holds.
  static const ScreenCell* UnusedLine();
  void BlankCells(int ringLine, int firstCol, int lastCol);
  int CursorRingLine();
  void SetCursorClamped(int64_t col, int64_t row);

  // Text output helpers.
  // kUtf8: LangType is UTF-8; each encoding's loop is compiled on its own.
  template <bool kRun, bool kUtf8>
  int PutChars(const uint8_t* bytes, int count);
  template <bool kRun, bool kUtf8>
  int WriteOnRow(const uint8_t* bytes, int count, int limit, bool logText);
  uint32_t CodePageFor(uint16_t flags) const;
  char16_t DecodePair(uint16_t flags, uint8_t lead, uint8_t trail) const;
  char16_t DecodePairInRun(uint16_t flags, uint8_t lead, uint8_t trail, const char16_t*& pairs) const;
  int32_t PutDoubleByte(ScreenCell* line, int col, uint8_t b);
  int PutRun(const uint8_t* bytes, int count);
  // The most common run between colour changes: one ASCII character, followed by a
  // control, IAC or the end of the bytes, in a UTF-8 session, with the cursor on the
  // screen where it needs no wrap. Written as the general loop would, without its
  // set-up, and inline: the read loop takes it after nearly every colour change.
  bool IsLoneAsciiInPlace(const uint8_t* bytes, int count) const {
    return LangType == TLangType::UTF8 && bytes[0] < 0x80 && (count == 1 || bytes[1] < 32 || bytes[1] == 255) &&
           FCursorCol >= 0 && FCursorCol < (AutoWrap ? FCols : LineCells - 1) &&
           unsigned(FCursorRow) < unsigned(FRows);
  }
  int PutLoneAscii(uint8_t b) {
    ScreenCell& cell = Line(RingIndex(FCursorRow))[FCursorCol];
    cell.ch.kind = ckNarrow;
    cell.ch.code = b;
    cell.attr = FPen;
    if (owner_.IsLogging() && (owner_.LogType() & ltLogText)) owner_.LogChar(b);
    FCursorCol += 1;
    InvalidateRow(FCursorRow);
    UpdateCaret();
    return 1;
  }

  // Escape interpreter helpers, one per family of sequences.
  void ExecuteEsc(uint8_t finalByte);
  void ExecuteCsi(std::span<const uint8_t> escBuf, uint8_t finalByte);
  void ExecuteCsiEqualsForm(std::span<const uint8_t> escBuf, uint8_t finalByte);
  void CursorForward(uint32_t n);
  void CursorPosition(std::span<const uint8_t> escBuf);
  void EraseInDisplay(std::span<const uint8_t> escBuf);
  void EraseInLine(uint32_t mode);
  void InsertCharacters(uint32_t n);
  void DeleteCharacters(uint32_t n);
  void EraseCharacters(uint32_t n);
  void InsertLines(uint32_t n);
  void DeleteLines(uint32_t n);
  void ScrollScreenUp(uint32_t n);
  void ScrollScreenDown(uint32_t n);
  void BackTab(uint32_t n);
  void SetMode(std::span<const uint8_t> escBuf, bool set);
  void SetScrollRegion(std::span<const uint8_t> escBuf);
  void MarkCodePageBySgrRepeat(uint64_t params);
  void ReportColours(uint8_t order);

  TerminalOwner& owner_;
  TerminalDamage damage_;
  SgrEffectCache sgrEffects_;
  bool FCursorHidden = false;
  // Some cell may hold a lead or trail byte other than 0: a double-byte session wrote
  // text, or a cell was changed from outside. Until then blanks need not keep them.
  bool leadBytesStored_ = false;
  ViewWindow view_{FOrigin, FRingWrapped};
  std::unique_ptr<ScreenCell[]> lines_[RingSize];
};

}  // namespace quill
