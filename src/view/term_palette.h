#pragma once
// The 16 terminal colours by colour index, and a cell's colours after its flags.
#include <QColor>
#include <cstdint>
#include <utility>

#include "terminal/screen_cell.h"

namespace quill {

// Black, red, green, yellow, blue, magenta, cyan, white in ANSI order, then their bright
// forms. The dark channels are 132 (red, blue) and 130 (green); white is 198, 195, 198.
inline constexpr QRgb TermPalette[16] = {
    qRgb(0, 0, 0),       qRgb(132, 0, 0),   qRgb(0, 130, 0),   qRgb(132, 130, 0),
    qRgb(0, 0, 132),     qRgb(132, 0, 132), qRgb(0, 130, 132), qRgb(198, 195, 198),
    qRgb(132, 130, 132), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};

struct CellColours {
  uint8_t fg;
  uint8_t bg;
  bool blinks;
};

// Reverse swaps, bright background and bold brighten, a selected cell has both colours
// xor 7.
inline CellColours ColoursOf(const CellAttribute& attr, bool selected) {
  uint8_t fg = attr.colour & 0x0F;
  uint8_t bg = attr.colour >> 4;
  if (attr.flags & cfReverse) std::swap(fg, bg);
  if (attr.flags & cfBrightBackground) bg |= 8;
  if (attr.flags & cfBold) fg |= 8;
  if (selected) {
    fg ^= 7;
    bg ^= 7;
  }
  return {fg, bg, (attr.flags & cfBlink) != 0};
}

}  // namespace quill
