#include "bbs/reader_lists.h"

#include <algorithm>
#include <optional>

#include "bbs/cell_row.h"
#include "bbs/screen_kind.h"
#include "terminal/terminal.h"
#include "text/visible_text.h"

namespace quill {

namespace {

constexpr size_t kMaxIdLength = 12;

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

bool SameLetters(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
           return Lower(x) == Lower(y);
         });
}

bool HoldsLetters(std::u16string_view text, std::u16string_view part) {
  return std::search(text.begin(), text.end(), part.begin(), part.end(),
                     [](char16_t x, char16_t y) { return Lower(x) == Lower(y); }) != text.end();
}

bool IsIdChar(char16_t c) { return (c >= u'0' && c <= u'9') || (Lower(c) >= u'a' && Lower(c) <= u'z'); }

std::wstring Wide(std::u16string_view text) {
  std::wstring out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      out += wchar_t(0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00));
    } else {
      out += wchar_t(c);
    }
  }
  return out;
}

std::string Utf8(std::u16string_view text) {
  std::string out;
  for (const wchar_t c : Wide(text)) AppendUtf8(out, char32_t(c));
  return out;
}

std::u16string_view Trim(std::u16string_view text) {
  const auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\u3000'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Splits at any of `separators`; empty parts left out.
std::vector<std::u16string_view> Split(std::u16string_view text, std::u16string_view separators) {
  std::vector<std::u16string_view> parts;
  size_t from = 0;
  while (from <= text.size()) {
    const size_t end = std::min(text.find_first_of(separators, from), text.size());
    const std::u16string_view part = Trim(text.substr(from, end - from));
    if (!part.empty()) parts.push_back(part);
    from = end + 1;
  }
  return parts;
}

// `推 id:`, `噓 id:` or `→ id:` (the id may be padded with spaces) at the start of a row.
struct PushLine {
  std::u16string_view id;
  std::u16string_view said;  // after the ':'
};

std::optional<PushLine> ReadPushLine(const std::u16string& text) {
  if (text.size() < 4 || (text[0] != u'推' && text[0] != u'噓' && text[0] != u'→') || text[1] != u' ')
    return std::nullopt;
  size_t end = 2;
  while (end < text.size() && end - 2 < kMaxIdLength && IsIdChar(text[end])) ++end;
  size_t colon = end;
  while (colon < text.size() && text[colon] == u' ') ++colon;
  if (end == 2 || colon >= text.size() || text[colon] != u':') return std::nullopt;
  const std::u16string_view view(text);
  return PushLine{view.substr(2, end - 2), view.substr(colon + 1)};
}

// The last column of the row's last character that is not blank.
int LastShownCol(const CellRow& row) {
  for (size_t i = row.text.size(); i-- > 0;)
    if (row.text[i] != u' ' && row.text[i] != u'\u3000') return row.EndCol(i);
  return 0;
}

}  // namespace

ReaderLists ReaderLists::Parse(std::u16string_view dimIds, std::u16string_view highlights) {
  ReaderLists lists;
  for (const std::u16string_view id : Split(dimIds, u"\n ,")) lists.dim_.emplace_back(id);
  for (const std::u16string_view entry : Split(highlights, u"\n")) {
    if (entry.size() >= 2 && entry.front() == u'/' && entry.back() == u'/') {
      const std::u16string_view pattern = entry.substr(1, entry.size() - 2);
      try {
        lists.highlight_.push_back(
            {{}, std::make_shared<std::wregex>(Wide(pattern), std::regex::ECMAScript | std::regex::icase)});
      } catch (const std::regex_error& error) {
        throw ReaderListError("'" + Utf8(entry) + "' is not a regular expression that can be used: " + error.what());
      }
    } else {
      lists.highlight_.push_back({std::u16string(entry), nullptr});
    }
  }
  return lists;
}

bool ReaderLists::Dims(std::u16string_view id) const {
  return std::any_of(dim_.begin(), dim_.end(), [id](const std::u16string& entry) { return SameLetters(entry, id); });
}

bool ReaderLists::Highlights(std::u16string_view id, std::u16string_view text) const {
  const std::wstring wide = Wide(text), wideId = Wide(id);
  for (const Entry& entry : highlight_) {
    if (entry.expression) {
      if (std::regex_search(wideId, *entry.expression) || std::regex_search(wide, *entry.expression)) return true;
    } else if (SameLetters(entry.plain, id) || HoldsLetters(text, entry.plain)) {
      return true;
    }
  }
  return false;
}

std::vector<ReaderMark> FindReaderMarks(const Terminal& terminal, const ReaderLists& lists) {
  std::vector<ReaderMark> marks;
  if (lists.Empty()) return marks;
  for (int r = 0; r < terminal.FRows; ++r) {
    const CellRow row = ReadCellRow(terminal, terminal.ViewRingIndex(r));
    const std::optional<PushLine> push = ReadPushLine(row.text);
    if (!push) continue;
    if (lists.Dims(push->id))
      marks.push_back({r, 0, LastShownCol(row), ReaderMarkKind::Dim});
    else if (lists.Highlights(push->id, push->said))
      marks.push_back({r, 0, LastShownCol(row), ReaderMarkKind::Highlight});
  }
  // Article lists: only on the live screen, which is what was recognised.
  if (terminal.ViewRingIndex(0) != terminal.RingIndex(0)) return marks;
  const BrowseScreen screen = RecogniseScreen(terminal);
  if (screen.kind != ScreenKind::ArticleList) return marks;
  // The author column: where the header writes 作者.
  const CellRow header = ReadCellRow(terminal, terminal.RingIndex(2));
  const size_t authorUnit = header.text.find(u"作");
  if (authorUnit == std::u16string::npos) return marks;
  const int authorCol = header.cols[authorUnit];
  for (const int r : screen.itemRows) {
    const CellRow row = ReadCellRow(terminal, terminal.RingIndex(r));
    const size_t first = row.UnitAt(authorCol);
    if (first >= row.text.size() || row.cols[first] != authorCol) continue;
    size_t end = first;
    while (end < row.text.size() && end - first < kMaxIdLength && IsIdChar(row.text[end])) ++end;
    if (end == first) continue;
    const std::u16string_view author = std::u16string_view(row.text).substr(first, end - first);
    if (lists.Dims(author))
      marks.push_back({r, 0, LastShownCol(row), ReaderMarkKind::Dim});
    else if (lists.Highlights(author, {}))
      marks.push_back({r, authorCol, row.EndCol(end - 1), ReaderMarkKind::Highlight});
  }
  return marks;
}

}  // namespace quill
