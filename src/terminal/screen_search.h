#pragma once
// Finding text in what the window can show: the kept scroll-back and the live screen,
// as the cells show it (translated text as translated). Qt-free.
#include <cstdint>
#include <string_view>
#include <vector>

namespace quill {

class Terminal;

// A match: the ring line, its first cell (a ring column) and the cells it covers (two
// for each double-width character).
struct TextMatch {
  int32_t ringLine = 0;
  int32_t col = 0;
  int32_t cells = 0;
  bool operator==(const TextMatch&) const = default;
};

// The ring lines the window can show, oldest first: the scroll-back kept, then the 24
// lines of the live screen.
std::vector<int> ShowableLines(const Terminal& terminal);

// Every match of `needle` in the window's 80 columns of those lines, oldest line first
// and left to right within a line, not overlapping. A double-width character is one
// character; Latin letters match in either case. Empty for an empty needle.
std::vector<TextMatch> FindText(const Terminal& terminal, std::u16string_view needle);

// The current match of a find, stepped back from the newest into the scroll-back.
class MatchCursor {
 public:
  // A new set of matches: the newest becomes current.
  void Reset(std::vector<TextMatch> matches);
  // Enter: the next older match, round to the newest; Shift+Enter the other way.
  void Step(bool older);

  const std::vector<TextMatch>& Matches() const { return matches_; }
  // -1 when there is none.
  int Current() const { return current_; }
  // 1 for the newest match, counting back; 0 when there is none.
  int Ordinal() const { return current_ < 0 ? 0 : int(matches_.size()) - current_; }

 private:
  std::vector<TextMatch> matches_;
  int current_ = -1;
};

}  // namespace quill
