#include "bbs/links.h"

#include <array>
#include <string_view>

#include "terminal/terminal.h"

namespace quill {

namespace {

constexpr char16_t kBreak = 0;  // a place no link goes across

constexpr std::array<std::u16string_view, 7> kStarts = {u"http://", u"https://", u"ftp://", u"telnet://",
                                                        u"ssh://",  u"mailto:",  u"www."};

// The view's text as one run: each narrow cell once, a break for anything a link can't
// hold and between rows that don't join.
struct CellText {
  std::u16string text;
  std::vector<LinkPiece> where;  // per unit: its row and column (firstCol == lastCol)

  void Add(char16_t ch, int row, int col) {
    text += ch;
    where.push_back({row, col, col});
  }
};

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

bool IsAlnum(char16_t c) {
  c = Lower(c);
  return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

bool CanBeInLink(char16_t c) {
  return c > u' ' && c < 0x7f && c != u'"' && c != u'\'' && c != u'<' && c != u'>';
}

bool StartsWithAt(const std::u16string& text, size_t at, std::u16string_view start) {
  if (text.size() - at < start.size()) return false;
  for (size_t i = 0; i < start.size(); ++i)
    if (Lower(text[at + i]) != start[i]) return false;
  return true;
}

size_t StartLength(const std::u16string& text, size_t at) {
  if (at > 0 && IsAlnum(text[at - 1])) return 0;
  for (std::u16string_view start : kStarts)
    if (StartsWithAt(text, at, start)) return start.size();
  return 0;
}

// Where a link starting at `from` ends (one past its last unit).
size_t LinkEnd(const std::u16string& text, size_t from) {
  int open = 0;
  size_t end = from;
  for (; end < text.size() && CanBeInLink(text[end]); ++end) {
    if (text[end] == u'(') ++open;
    if (text[end] == u')' && open-- == 0) break;
  }
  while (end > from && std::u16string_view(u".,;:!?").find(text[end - 1]) != std::u16string_view::npos) --end;
  return end;
}

CellText ReadView(const Terminal& terminal) {
  CellText out;
  const int cols = terminal.FCols;
  for (int row = 0; row < terminal.FRows; ++row) {
    const int line = terminal.ViewRingIndex(row);
    auto shown = [&](int col) -> char16_t {
      const CellChar& ch = terminal.Cell(line, col).ch;
      return ch.kind == ckNarrow ? ShownCode(ch) : kBreak;
    };
    // The wrap mark: a '\' with nothing after it in the last two columns.
    int end = cols;
    if (shown(cols - 1) == u'\\')
      end = cols - 1;
    else if (shown(cols - 2) == u'\\' && shown(cols - 1) == u' ')
      end = cols - 2;
    for (int col = 0; col < end; ++col) {
      const CellChar& ch = terminal.Cell(line, col).ch;
      if (ch.kind != ckWideRight) out.Add(shown(col), row, col);
    }
    const bool joins = end < cols || CanBeInLink(shown(cols - 1));
    if (!joins) out.Add(kBreak, row, cols);
  }
  return out;
}

}  // namespace

bool ScreenLink::Covers(int row, int col) const {
  for (const LinkPiece& p : pieces)
    if (p.row == row && p.firstCol <= col && col <= p.lastCol) return true;
  return false;
}

std::vector<ScreenLink> FindLinks(const Terminal& terminal) {
  const CellText view = ReadView(terminal);
  const std::u16string& text = view.text;
  std::vector<ScreenLink> links;
  for (size_t at = 0; at < text.size(); ++at) {
    const size_t start = StartLength(text, at);
    if (start == 0) continue;
    const size_t end = LinkEnd(text, at + start);
    if (end == at + start) continue;  // the start alone is no link
    ScreenLink link{text.substr(at, end - at), {}};
    for (size_t i = at; i < end; ++i) {
      const LinkPiece& cell = view.where[i];
      if (link.pieces.empty() || link.pieces.back().row != cell.row)
        link.pieces.push_back(cell);
      else
        link.pieces.back().lastCol = cell.lastCol;
    }
    links.push_back(std::move(link));
    at = end - 1;
  }
  return links;
}

std::u16string LinkTarget(const std::u16string& url) {
  return StartsWithAt(url, 0, u"www.") ? u"http://" + url : url;
}

}  // namespace quill
