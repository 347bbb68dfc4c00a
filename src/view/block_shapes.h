#pragma once
// Block elements (▀ ▁ … █ ▉ … ▏ ▐ ▔ ▕ and the quadrants) and the four triangles ◢ ◣ ◤ ◥,
// the bricks of BBS art, drawn as exact shapes on the cell grid: glyph outlines end
// between pixel rows and leave faint seams where neighbouring blocks should join.
#include <QColor>
#include <QRect>

class QPainter;

namespace quill {

bool IsBlockShape(char16_t code);

// Fills the shape of code over box (the character's cells, without the row spacing).
void DrawBlockShape(QPainter& painter, char16_t code, const QRect& box, const QColor& colour);

}  // namespace quill
