#pragma once
// Box-drawing lines (─ │ ┌ ┼ ━ ┃ ┏ ═ ║ ╔ ╬ and their mixed forms, U+2500..U+257F
// without the dashed, rounded and diagonal ones) drawn as strokes that reach the cell
// edges exactly, so frames join across cells and rows; glyph outlines stop short of the
// pixel rows at the cell edges and leave faint breaks in vertical lines.
#include <QColor>
#include <QRect>

class QPainter;

namespace quill {

bool IsBoxLine(char16_t code);

// Draws code over box (the character's cells, without the row spacing); light is the
// width of a light stroke in pixels.
void DrawBoxLine(QPainter& painter, char16_t code, const QRect& box, const QColor& colour, int light);

}  // namespace quill
