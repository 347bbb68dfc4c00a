#pragma once
// The 16 terminal colours by colour index, and the colours a cell shows after its flags:
// one table for the painter and for the exported screens. Qt-free.
#include <cstdint>
#include <utility>

#include "terminal/screen_cell.h"

namespace quill {

// Black, red, green, yellow, blue, magenta, cyan, white in ANSI order, then their bright
// forms, as 0xRRGGBB. The dark channels are 132 (red, blue) and 130 (green); white is
// 198, 195, 198.
inline constexpr uint32_t kPaletteRgb[16] = {
    0x000000, 0x840000, 0x008200, 0x848200, 0x000084, 0x840084, 0x008284, 0xC6C3C6,
    0x848284, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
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
