#pragma once
// Links in the text the view window shows (the live screen or the scroll-back), found
// cell by cell so the widget can underline and hit-test them.
#include <optional>
#include <string>
#include <vector>

namespace quill {

class Terminal;

// One row's part of a link: a window row and the ring columns it covers, inclusive.
struct LinkPiece {
  int row = 0;
  int firstCol = 0;
  int lastCol = 0;
  bool operator==(const LinkPiece&) const = default;
};

struct ScreenLink {
  std::u16string url;  // as written on the screen, the wrap marks left out
  std::vector<LinkPiece> pieces;  // top to bottom
  bool operator==(const ScreenLink&) const = default;

  bool Covers(int row, int col) const;
};

// The http, https, ftp, telnet, ssh, mailto and www. links on the rows the view window
// shows. A link ends at a space, a quote, an angle bracket, an unmatched ')', a
// double-width or other non-ASCII character; a final '.', ',', ';', ':', '!' or '?' is
// left out. A link reaching the last column, or cut by the host's wrap mark ('\' in one
// of the last two columns), goes on at the start of the next row.
std::vector<ScreenLink> FindLinks(const Terminal& terminal);

// Rows of the view as one run of text: each narrow cell once, a break for anything a
// link can't hold and between rows that don't join.
struct LinkText {
  std::u16string text;
  std::vector<LinkPiece> where;  // per unit: its row and column (firstCol == lastCol)
  bool operator==(const LinkText&) const = default;

  void Add(char16_t ch, int row, int col);
};

// The link at a window cell, as FindLinks finds it, reading only the rows joined to the
// cell's row and searching them only when they show other cells than last time: the
// pointer rests on one row while the host writes on others.
class LinkLookup {
 public:
  std::optional<ScreenLink> At(const Terminal& terminal, int row, int col);

 private:
  LinkText read_;
  std::vector<ScreenLink> links_;  // found in read_
};

// What opening the link should ask for: "www." links as http.
std::u16string LinkTarget(const std::u16string& url);

}  // namespace quill
