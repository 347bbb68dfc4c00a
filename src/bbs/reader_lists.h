#pragma once
// The reader's own lists for PTT-family screens: user ids to dim, and user ids or
// keywords to highlight, where the screens show them (push lines, the author column of
// an article list). They change only how cells are painted, never the screen's text.
#include <cstdint>
#include <memory>
#include <regex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

class Terminal;

// An entry that cannot be used; what() names it and says why.
class ReaderListError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ReaderLists {
 public:
  ReaderLists() = default;
  // dimIds: user ids, separated by line ends, spaces or commas. highlights: one entry a
  // line, a user id or a keyword, or `/…/` for a regular expression (ECMAScript);
  // letter case aside. Blank lines are skipped. Throws ReaderListError for a bad
  // regular expression.
  static ReaderLists Parse(std::u16string_view dimIds, std::u16string_view highlights);

  bool Empty() const { return dim_.empty() && highlight_.empty(); }
  bool Dims(std::u16string_view id) const;
  // The id is an entry, or the text holds a keyword or a match of an expression.
  bool Highlights(std::u16string_view id, std::u16string_view text) const;

 private:
  struct Entry {
    std::u16string plain;              // empty for an expression
    std::shared_ptr<std::wregex> expression;
  };
  std::vector<std::u16string> dim_;
  std::vector<Entry> highlight_;
};

enum class ReaderMarkKind : uint8_t { Dim, Highlight };

// Window row `row`, columns firstCol to lastCol (ring columns, inclusive).
struct ReaderMark {
  int row = 0;
  int firstCol = 0;
  int lastCol = 0;
  ReaderMarkKind kind = ReaderMarkKind::Dim;
  bool operator==(const ReaderMark&) const = default;
};

// What to paint differently on the rows the view window shows: a push line
// (`推`/`噓`/`→`, an id, `:`) whose id is dimmed or which is highlighted, to its last
// character; on a live article list, the author of a row whose author is dimmed (the
// whole row) or highlighted (the author's cells). A dimmed id wins over a highlight.
std::vector<ReaderMark> FindReaderMarks(const Terminal& terminal, const ReaderLists& lists);

}  // namespace quill
