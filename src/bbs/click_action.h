#pragma once
// What the mouse does on a recognised PTT-family screen: the keys a click sends, the
// pointer shape that announces it and the row hovering highlights. Nothing is sent but
// on a click or a wheel turn, and only the keys a reader could have typed.
#include <cstdint>
#include <vector>

#include "bbs/screen_kind.h"

namespace quill {

enum class BrowseKey : uint8_t { Up, Down, Left, PageUp, PageDown, Enter, Space };

// What the pointer looks like: what a click there does.
enum class BrowsePointer : uint8_t { None, Item, Back, PageUp, PageDown, AnyKey };

struct BrowseAction {
  BrowsePointer pointer = BrowsePointer::None;  // None: the mouse does what it does elsewhere
  std::vector<BrowseKey> keys;
  bool operator==(const BrowseAction&) const = default;
};

// Clicks left of this column go back (Left), on menus, lists and articles alike.
inline constexpr int kBackMarginCols = 6;

// A click on window cell (row, col) of a screen `rows` high:
// - menus and lists: an item row moves the host's selection there (Up or Down, one per
//   row) and presses Enter; the left margin goes back; on lists rows 0-2 page up and
//   the last row pages down;
// - an article: the left margin goes back, the upper half pages up, the lower half down;
// - "press any key": a space.
BrowseAction ClickAction(const BrowseScreen& screen, int row, int col, int rows);

// A wheel turn of `notches` (positive: away from the reader) of `linesPerNotch` lines:
// menus and lists move their selection a row per notch, articles scroll a line per
// line; empty where the wheel keeps its own meaning.
std::vector<BrowseKey> WheelKeys(const BrowseScreen& screen, int notches, int linesPerNotch);

}  // namespace quill
