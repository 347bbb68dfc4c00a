#include "bbs/instant_message.h"

#include "terminal/terminal.h"

namespace quill {

namespace {

constexpr char16_t kStar = u'\u2605';  // ★
constexpr int kCyan = 6;
constexpr int kMagenta = 5;

int Background(const ScreenCell& cell) { return (cell.attr.colour >> 4) & 0x7; }

void Trim(std::u16string& text) {
  const size_t first = text.find_first_not_of(u' ');
  if (first == std::u16string::npos) {
    text.clear();
    return;
  }
  text = text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

}  // namespace

std::optional<InstantMessage> InstantMessageAt(const Terminal& terminal, int row) {
  if (row < 0 || row >= terminal.FRows) return std::nullopt;
  const int line = terminal.RingIndex(row);
  const auto cell = [&](int col) -> const ScreenCell& { return terminal.Cell(line, col); };
  // Colours are part of the mark: an article quoting a star line is not a message.
  // The star is double-width from a Big5 host, one cell in UTF-8.
  const CellChar& star = cell(0).ch;
  if ((star.kind != ckWideLeft && star.kind != ckNarrow) || star.code != kStar || Background(cell(0)) != kCyan ||
      (cell(0).attr.flags & cfReverse))
    return std::nullopt;
  InstantMessage message;
  int col = star.kind == ckWideLeft ? 2 : 1;
  for (; col < terminal.FCols && Background(cell(col)) == kCyan; ++col) {
    const CellChar& ch = cell(col).ch;
    if (ch.kind == ckWideRight || ch.kind == ckLeadPending) continue;
    if (ch.code == u' ') return std::nullopt;  // ids have no spaces
    message.sender += ShownCode(ch);
  }
  if (message.sender.empty() || col == terminal.FCols || Background(cell(col)) != kMagenta) return std::nullopt;
  for (; col < terminal.FCols && Background(cell(col)) == kMagenta; ++col) {
    const CellChar& ch = cell(col).ch;
    if (ch.kind == ckWideRight || ch.kind == ckLeadPending) continue;
    message.text += ShownCode(ch);
  }
  Trim(message.text);
  return message;
}

}  // namespace quill
