#pragma once
// The 16 terminal colours as Qt colours (the table is cell_colours.h's).
#include <QColor>
#include <array>

#include "terminal/cell_colours.h"

namespace quill {

inline constexpr std::array<QRgb, 16> TermPalette = [] {
  std::array<QRgb, 16> palette{};
  for (size_t i = 0; i < palette.size(); ++i) palette[i] = 0xFF000000u | kPaletteRgb[i];
  return palette;
}();

}  // namespace quill
