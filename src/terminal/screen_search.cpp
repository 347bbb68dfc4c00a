#include "terminal/screen_search.h"

#include <string>
#include <utility>

#include "terminal/terminal.h"

namespace quill {

namespace {

// Latin letters, Latin-1's and the full-width forms included, in lower case.
char16_t FoldCase(char16_t c) {
  if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0xFF21 && c <= 0xFF3A))
    return char16_t(c + 32);
  return c;
}

}  // namespace

std::vector<int> ShowableLines(const Terminal& terminal) {
  std::vector<int> lines;
  lines.reserve(Terminal::RingSize);
  // Before the ring wraps the scroll-back is ring lines 0 to the live screen's first;
  // after, the ring less the screen.
  const int back = terminal.FRingWrapped ? Terminal::RingSize - terminal.FRows : terminal.FOrigin;
  for (int k = back; k > 0; --k) lines.push_back((terminal.FOrigin - k + Terminal::RingSize) % Terminal::RingSize);
  for (int row = 0; row < terminal.FRows; ++row) lines.push_back(terminal.RingIndex(row));
  return lines;
}

std::vector<TextMatch> FindText(const Terminal& terminal, std::u16string_view needle) {
  std::vector<TextMatch> matches;
  if (needle.empty()) return matches;
  std::u16string folded(needle);
  for (char16_t& c : folded) c = FoldCase(c);
  // One line's characters and the column each starts at, plus the end column.
  char16_t text[Terminal::LineCells];
  int32_t starts[Terminal::LineCells + 1];
  for (const int line : ShowableLines(terminal)) {
    size_t length = 0;
    // As the painter shows the line: a double-width character over its cell and the
    // next, a half or a lead byte alone as a blank.
    for (int col = 0; col < terminal.FCols; ++col) {
      const CellChar& ch = terminal.Cell(line, col).ch;
      starts[length] = col;
      text[length++] = ch.kind == ckNarrow || ch.kind == ckWideLeft ? FoldCase(ShownCode(ch)) : u' ';
      if (ch.kind == ckWideLeft && col + 1 < terminal.FCols && terminal.Cell(line, col + 1).ch.kind == ckWideRight) ++col;
    }
    starts[length] = terminal.FCols;
    const std::u16string_view shown(text, length);
    for (size_t at = shown.find(folded); at != std::u16string_view::npos; at = shown.find(folded, at + folded.size()))
      matches.push_back(TextMatch{int32_t(line), starts[at], int32_t(starts[at + folded.size()] - starts[at])});
  }
  return matches;
}

void MatchCursor::Reset(std::vector<TextMatch> matches) {
  matches_ = std::move(matches);
  current_ = int(matches_.size()) - 1;
}

void MatchCursor::Step(bool older) {
  const int count = int(matches_.size());
  if (count == 0) return;
  current_ = (current_ + (older ? count - 1 : 1)) % count;
}

}  // namespace quill
