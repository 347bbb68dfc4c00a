// Hostile screens written out and searched: arbitrary host bytes go through the read
// loop, then the screen is written as ANSI text and as HTML and searched for a piece of
// its own text. Checks that the ANSI text replayed on an empty screen shows the same
// characters in the same colours, that the HTML's spans are closed, and that a piece
// of a row is found where it is, inside the row.
//
// Input: byte 0 chooses the character set (bits 0-1), byte 1 seeds the read sizes and
// the piece looked for; the rest is what the host sends.
#include <cstdint>
#include <memory>
#include <string>

#include "../fuzz_support.h"
#include "export/ansi_screen.h"
#include "export/html_screen.h"
#include "session/core/session_core.h"
#include "terminal/cell_colours.h"
#include "terminal/screen_search.h"

namespace {

using namespace quill;
using fuzz::NullHost;
using fuzz::Require;

size_t Count(const std::string& text, std::string_view what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Cells whose character came from a code page the ANSI text cannot name.
bool Marked(const ScreenCell& cell) { return cell.attr.flags & (cfJapanese | cfKorean); }

// What a row shows, as the painter draws it: each character, a double-width one over
// its cell and the next whatever that holds, a half or a lead byte alone as a blank;
// with the colours of each character that is not a blank (a double-width one by its
// left half).
std::u32string Shown(const Terminal& term, int row) {
  const int line = term.ViewRingIndex(row);
  std::u32string shown;
  for (int col = 0; col < term.FCols; ++col) {
    const ScreenCell& cell = term.Cell(line, col);
    const CellChar& ch = cell.ch;
    const bool wide = ch.kind == ckWideLeft && col + 1 < term.FCols;
    const char32_t code = wide ? char32_t(0x10000 | ShownCode(ch)) : ch.kind == ckNarrow ? ShownCode(ch) : U' ';
    shown += code;
    if (code != U' ') {
      const CellColours c = ColoursOf(cell.attr, false);
      shown += char32_t(0x200000 | c.fg << 8 | c.bg);
    }
    col += wide;
  }
  return shown;
}

void CheckAnsi(const Terminal& term) {
  const std::string ansi = ScreenAnsi(term);
  NullHost host;
  auto again = std::make_unique<SessionCore>(host);
  again->Term().LangType = term.LangType;
  again->Receive(reinterpret_cast<const uint8_t*>(ansi.data()), int(ansi.size()));
  const Terminal& back = again->Term();
  for (int row = 0; row < term.FRows; ++row) {
    bool marked = false;
    for (int col = 0; col < term.FCols; ++col) marked |= Marked(term.Cell(term.ViewRingIndex(row), col));
    if (marked) continue;
    Require(Shown(term, row) == Shown(back, row), "ANSI text replays to the same characters in the same colours");
  }
}

// A row as the painter shows it: a double-width character once, a lone half or a lead
// byte waiting for its trail as a blank.
std::u16string ShownRow(const Terminal& term, int row) {
  std::u16string text;
  const int line = term.RingIndex(row);
  for (int col = 0; col < term.FCols; ++col) {
    const CellChar& ch = term.Cell(line, col).ch;
    if (ch.kind == ckWideRight && col > 0 && term.Cell(line, col - 1).ch.kind == ckWideLeft) continue;
    text += ch.kind == ckNarrow || ch.kind == ckWideLeft ? ShownCode(ch) : u' ';
  }
  return text;
}

void CheckFind(const Terminal& term, uint32_t seed) {
  const std::u16string row = ShownRow(term, int(seed % 24));
  if (row.empty()) return;
  const size_t at = (seed >> 5) % row.size();
  const std::u16string piece = row.substr(at, 1 + (seed >> 13) % 4);
  const std::vector<TextMatch> found = FindText(term, piece);
  Require(!found.empty(), "a piece of a row is found");
  for (const TextMatch& m : found)
    Require(m.col >= 0 && m.cells > 0 && m.col + m.cells <= term.FCols && m.ringLine >= 0 &&
                m.ringLine < Terminal::RingSize,
            "matches inside a row");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InputHead head;
  if (!fuzz::TakeHead(data, size, head)) return 0;
  NullHost host;
  auto core = std::make_unique<SessionCore>(host);
  core->Term().LangType = static_cast<TLangType>(head.settings & 3);
  uint32_t state = head.seed;
  size_t offset = 0;
  while (offset < size) {
    const size_t n = fuzz::NextChunk(state, size - offset, 256);
    core->Receive(data + offset, int(n));
    offset += n;
  }
  const Terminal& term = core->Term();
  CheckAnsi(term);
  const std::string html = ScreenHtml(term);
  Require(Count(html, "<span") == Count(html, "</span>"), "spans closed");
  Require(Count(html, "<pre") == 1, "one <pre>");
  CheckFind(term, state);
  return 0;
}
