#pragma once
// The host's live screen as text, for recognising what it shows: one UTF-16 unit per
// narrow cell or double-width character, so host text can be searched as written.
#include <string>
#include <vector>

namespace quill {

class Terminal;

struct ScreenRows {
  std::vector<std::u16string> rows;  // top to bottom, each the row's full width
  int cursorRow = 0;
  int cursorIndex = 0;  // units on the cursor's row left of the cursor
  bool operator==(const ScreenRows&) const = default;
};

// The live screen (never the scrolled-back view): a double-width character once, its
// right half and a pending lead byte nothing, code 0 a space.
ScreenRows ReadScreen(const Terminal& terminal);

}  // namespace quill
