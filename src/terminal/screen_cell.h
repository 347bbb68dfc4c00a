#pragma once
// One cell of the screen model: a character part and an attribute part.
#include <cstdint>

namespace quill {

enum CellKind : int32_t {
  ckWideRight = 0,     // right half of a double-width character; shows nothing
  ckNarrow = 1,        // one cell wide, or a blank
  ckWideLeft = 2,      // left half of a double-width character; holds its code
  ckLeadPending = -1,  // lead byte waiting for its trail byte; shows nothing
};

enum CellFlags : uint16_t {
  cfUnderline = 0x0001,
  cfReverse = 0x0002,
  cfBlink = 0x0004,
  cfBrightBackground = 0x0008,
  cfBold = 0x0010,
  cfAltFont = 0x0020,
  cfLineDrawing = 0x0040,
  cfJapanese = 0x0080,
  cfKorean = 0x0100,
};

struct CellAttribute {
  uint16_t flags = 0;
  uint8_t colour = 0;  // low nibble foreground index, high nibble background index
  bool operator==(const CellAttribute&) const = default;
};

struct CellChar {
  int32_t kind = ckNarrow;
  uint8_t lead = 0;   // byte received for this cell in a Big5/GB session
  uint8_t trail = 0;  // second byte of a double-byte character, in its left cell
  uint16_t code = 32;
  bool operator==(const CellChar&) const = default;
};

// The character a cell shows as text (the clipboard, the command-line tool's screen).
// Code 0, left by bytes that decode to no character, is painted as a blank.
inline char16_t ShownCode(const CellChar& ch) { return ch.code == 0 ? u' ' : char16_t(ch.code); }

struct ScreenCell {
  CellChar ch;
  CellAttribute attr;
  bool operator==(const ScreenCell&) const = default;
};

}  // namespace quill
