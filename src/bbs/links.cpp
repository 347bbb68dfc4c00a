#include "bbs/links.h"

#include <array>
#include <string_view>

#include "terminal/terminal.h"

namespace quill {

namespace {

constexpr char16_t kBreak = 0;  // a place no link goes across

constexpr std::array<std::u16string_view, 7> kStarts = {u"http://", u"https://", u"ftp://", u"telnet://",
                                                        u"ssh://",  u"mailto:",  u"www."};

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

// The columns of window row `row` a link can hold, and whether a link reaching their end
// goes on at the next row.
struct RowSpan {
  int end;
  bool joins;
};

char16_t Shown(const Terminal& terminal, int line, int col) {
  const CellChar& ch = terminal.Cell(line, col).ch;
  return ch.kind == ckNarrow ? ShownCode(ch) : kBreak;
}

RowSpan SpanOf(const Terminal& terminal, int row) {
  const int cols = terminal.FCols;
  const int line = terminal.ViewRingIndex(row);
  // The wrap mark: a '\' with nothing after it in the last two columns.
  int end = cols;
  if (Shown(terminal, line, cols - 1) == u'\\')
    end = cols - 1;
  else if (Shown(terminal, line, cols - 2) == u'\\' && Shown(terminal, line, cols - 1) == u' ')
    end = cols - 2;
  return {end, end < cols || CanBeInLink(Shown(terminal, line, cols - 1))};
}

// Window rows first to last as one run.
LinkText ReadRows(const Terminal& terminal, int first, int last) {
  LinkText out;
  for (int row = first; row <= last; ++row) {
    const int line = terminal.ViewRingIndex(row);
    const RowSpan span = SpanOf(terminal, row);
    for (int col = 0; col < span.end; ++col)
      if (terminal.Cell(line, col).ch.kind != ckWideRight) out.Add(Shown(terminal, line, col), row, col);
    if (!span.joins) out.Add(kBreak, row, terminal.FCols);
  }
  return out;
}

std::vector<ScreenLink> Search(const LinkText& view) {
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

}  // namespace

bool ScreenLink::Covers(int row, int col) const {
  for (const LinkPiece& p : pieces)
    if (p.row == row && p.firstCol <= col && col <= p.lastCol) return true;
  return false;
}

void LinkText::Add(char16_t ch, int row, int col) {
  text += ch;
  where.push_back({row, col, col});
}

std::vector<ScreenLink> FindLinks(const Terminal& terminal) { return Search(ReadRows(terminal, 0, terminal.FRows - 1)); }

std::optional<ScreenLink> LinkLookup::At(const Terminal& terminal, int row, int col) {
  if (row < 0 || row >= terminal.FRows) return std::nullopt;
  // No link goes across a row that does not join the next: the rows joined to this
  // one hold every link through it.
  int first = row, last = row;
  while (first > 0 && SpanOf(terminal, first - 1).joins) --first;
  while (last < terminal.FRows - 1 && SpanOf(terminal, last).joins) ++last;
  LinkText rows = ReadRows(terminal, first, last);
  if (rows != read_) {
    links_ = Search(rows);
    read_ = std::move(rows);
  }
  for (const ScreenLink& link : links_)
    if (link.Covers(row, col)) return link;
  return std::nullopt;
}

std::u16string LinkTarget(const std::u16string& url) {
  return StartsWithAt(url, 0, u"www.") ? u"http://" + url : url;
}

}  // namespace quill
