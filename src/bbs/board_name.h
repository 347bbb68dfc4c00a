#pragma once
// The board a PTT-family screen shows, and the keys that go back to it.
#include <optional>
#include <string>

#include "bbs/screen_rows.h"

namespace quill {

// The NAME of 看板《NAME》 in the header row, when it is a name such a host allows
// (1-12 of A-Z a-z 0-9 _ - .): a hostile header cannot make us type other keys.
std::optional<std::u16string> BoardInHeader(const ScreenRows& screen);

// Remembers the board of the last screen that showed one, to return there after an
// automatic re-login. A menu header (【...】 with no board) means the reader left the
// board; an article or the editor, which show no board header, keep it.
class ResumePoint {
 public:
  void Observe(const ScreenRows& screen);
  const std::u16string& Board() const { return board_; }
  // s, the board's name, Enter; empty when no board is remembered.
  std::u16string KeysToReturn() const;

 private:
  std::u16string board_;
};

}  // namespace quill
