#pragma once
// Cursor keys that step over whole double-width characters. A Big5 or GB host counts
// bytes, so moving over or deleting a Chinese character takes two key codes.
#include <string>
#include <string_view>

namespace quill {

class Terminal;

enum class CursorKey { Left, Right, Backspace, Delete };

// The bytes to send for key, whose own code is sequence: sequence twice when, in a Big5,
// Big5-UAO or GB session, Left or Backspace has the right half of a double-width
// character just left of the cursor, or Right or Delete has the cursor on the left half
// of one; sequence once otherwise.
std::string DoubleByteKeyBytes(const Terminal& term, CursorKey key, std::string_view sequence);

}  // namespace quill
