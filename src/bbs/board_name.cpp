#include "bbs/board_name.h"

#include <algorithm>
#include <string_view>

namespace quill {

namespace {

constexpr std::u16string_view kBoardOpen = u"看板《";
constexpr char16_t kBoardClose = u'》';
constexpr size_t kMaxBoardName = 12;

bool IsBoardNameChar(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_' ||
         c == u'-' || c == u'.';
}

bool StartsWithMenuTitle(std::u16string_view header) {
  const size_t first = header.find_first_not_of(u' ');
  return first != std::u16string_view::npos && header[first] == u'【';
}

}  // namespace

std::optional<std::u16string> BoardInHeader(const ScreenRows& screen) {
  if (screen.rows.empty()) return std::nullopt;
  const std::u16string_view header = screen.rows.front();
  const size_t open = header.find(kBoardOpen);
  if (open == std::u16string_view::npos) return std::nullopt;
  const size_t start = open + kBoardOpen.size();
  const size_t close = header.find(kBoardClose, start);
  if (close == std::u16string_view::npos || close == start || close - start > kMaxBoardName) return std::nullopt;
  const std::u16string_view name = header.substr(start, close - start);
  if (!std::all_of(name.begin(), name.end(), IsBoardNameChar)) return std::nullopt;
  return std::u16string(name);
}

void ResumePoint::Observe(const ScreenRows& screen) {
  if (auto board = BoardInHeader(screen))
    board_ = std::move(*board);
  else if (!screen.rows.empty() && StartsWithMenuTitle(screen.rows.front()))
    board_.clear();
}

std::u16string ResumePoint::KeysToReturn() const { return board_.empty() ? std::u16string{} : u"s" + board_ + u"\r"; }

}  // namespace quill
