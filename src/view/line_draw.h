#pragma once
// The box-drawing characters that replace the PC line-drawing characters: a cell with
// the line-drawing flag holds the low seven bits of a code page 437 box character in its
// lead byte. Big5 sessions draw double lines light, GB and UTF-8 sessions heavy.
#include <cstdint>

#include "terminal/session_types.h"

namespace quill {

// The character to draw, or 0 for none (the cell shows its background).
char16_t LineDrawGlyph(uint8_t lead, TLangType lang);

}  // namespace quill
