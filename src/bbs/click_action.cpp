#include "bbs/click_action.h"

#include <algorithm>
#include <cstdlib>

namespace quill {

namespace {

// However fast the wheel spins, one turn sends no more than this.
constexpr long kMaxWheelKeys = 72;

bool IsList(ScreenKind kind) { return kind == ScreenKind::BoardList || kind == ScreenKind::ArticleList; }

std::vector<BrowseKey> Repeat(BrowseKey key, long times) { return std::vector<BrowseKey>(size_t(times), key); }

BrowseAction MoveAndEnter(const BrowseScreen& screen, int row) {
  const int steps = row - screen.cursorRow;
  BrowseAction action{BrowsePointer::Item, Repeat(steps < 0 ? BrowseKey::Up : BrowseKey::Down, std::abs(steps))};
  action.keys.push_back(BrowseKey::Enter);
  return action;
}

}  // namespace

BrowseAction ClickAction(const BrowseScreen& screen, int row, int col, int rows) {
  const int last = rows - 1;
  if (row < 0 || row > last || col < 0) return {};
  const BrowseAction back{BrowsePointer::Back, {BrowseKey::Left}};
  switch (screen.kind) {
    case ScreenKind::AnyKey: return {BrowsePointer::AnyKey, {BrowseKey::Space}};
    case ScreenKind::Article:
      if (col < kBackMarginCols) return back;
      if (row < rows / 2) return {BrowsePointer::PageUp, {BrowseKey::PageUp}};
      return {BrowsePointer::PageDown, {BrowseKey::PageDown}};
    case ScreenKind::BoardList:
    case ScreenKind::ArticleList:
      if (row <= 2) return {BrowsePointer::PageUp, {BrowseKey::PageUp}};
      if (row == last) return {BrowsePointer::PageDown, {BrowseKey::PageDown}};
      [[fallthrough]];
    case ScreenKind::Menu:
      if (col < kBackMarginCols) return back;
      if (screen.IsItem(row)) return MoveAndEnter(screen, row);
      return {};
    case ScreenKind::Unknown: break;
  }
  return {};
}

std::vector<BrowseKey> WheelKeys(const BrowseScreen& screen, int notches, int linesPerNotch) {
  const BrowseKey key = notches > 0 ? BrowseKey::Up : BrowseKey::Down;
  long keys = std::labs(long(notches));
  if (screen.kind == ScreenKind::Article)
    keys *= std::max(linesPerNotch, 1);
  else if (!IsList(screen.kind) && screen.kind != ScreenKind::Menu)
    return {};
  return Repeat(key, std::min(keys, kMaxWheelKeys));
}

}  // namespace quill
