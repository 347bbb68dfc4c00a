// Mouse browsing: on a recognised PTT-family screen a click sends the keys that move
// there (see bbs/click_action.h), hovering highlights the item a click would open, and
// the wheel moves the selection or scrolls the article. Nothing is sent but on a click
// or a wheel turn; links, drags and every other screen keep the mouse's usual meaning.
#include <QApplication>
#include <QPainter>
#include <QWheelEvent>

#include "bbs/screen_kind.h"
#include "view/browse_pointer.h"
#include "view/key_map.h"
#include "view/quillmere_telnet.h"

namespace quill {

namespace {

// After a click has sent its keys, further clicks wait this long for the host's answer
// so that a double click or an impatient second click never acts on the old screen.
constexpr qint64 kAnswerWaitMs = 1000;

}  // namespace

void TQuillmereTelnet::WriteMouseBrowsing(bool on) {
  mouseBrowsing_ = on;
  RefreshHover();
}

std::optional<BrowseScreen> TQuillmereTelnet::BrowsingScreen() const {
  const Terminal& term = session_->Term();
  // Only the live screen, unpanned, is what the host's keys act on.
  if (!mouseBrowsing_ || !Connected() || term.ViewRingIndex(0) != term.RingIndex(0) || term.View().Col() != 0)
    return std::nullopt;
  BrowseScreen screen = RecogniseScreen(term);
  if (screen.kind == ScreenKind::Unknown) return std::nullopt;
  return screen;
}

BrowseAction TQuillmereTelnet::BrowseActionAt(QPoint cell) const {
  const std::optional<BrowseScreen> screen = BrowsingScreen();
  if (!screen || LinkAt(cell)) return {};
  return ClickAction(*screen, cell.y(), cell.x(), session_->Term().FRows);
}

void TQuillmereTelnet::RefreshHover() {
  const BrowseAction action = hoverCell_ ? BrowseActionAt(*hoverCell_) : BrowseAction{};
  const int row = action.pointer == BrowsePointer::Item ? hoverCell_->y() : -1;
  if (row != browseRow_) {
    for (const int changed : {browseRow_, row})
      if (changed >= 0) update(0, changed * FCellHeight, width(), FCellHeight);
    browseRow_ = row;
  }
  if (hoverLink_)
    setCursor(Qt::PointingHandCursor);
  else if (action.pointer != BrowsePointer::None)
    setCursor(BrowseCursor(action.pointer));
  else
    unsetCursor();
}

void TQuillmereTelnet::PaintBrowseHighlight(QPainter& p) {
  if (browseRow_ < 0) return;
  // A light veil over the row: the host's colours still show through.
  p.fillRect(QRect(0, browseRow_ * FCellHeight, width(), FCellHeight), QColor(255, 255, 255, 56));
}

void TQuillmereTelnet::SendBrowseKeys(const std::vector<BrowseKey>& keys) {
  if (keys.empty()) return;
  session_->SendText(std::string_view(BrowseKeyBytes(keys)));
}

void TQuillmereTelnet::ClickBrowse(QPoint cell) {
  if (browseSent_.isValid() && !browseSent_.hasExpired(kAnswerWaitMs)) return;
  const BrowseAction action = BrowseActionAt(cell);
  if (action.keys.empty()) return;
  SendBrowseKeys(action.keys);
  browseSent_.start();
}

bool TQuillmereTelnet::BrowseWheel(const QWheelEvent& event) {
  const std::optional<BrowseScreen> screen = BrowsingScreen();
  if (!screen || WheelKeys(*screen, 1, 1).empty()) return false;
  if (event.angleDelta().y() != 0) {
    SendBrowseKeys(WheelKeys(*screen, wheel_.AddAngle(event.angleDelta().y()), QApplication::wheelScrollLines()));
  } else if (event.pixelDelta().y() != 0) {
    SendBrowseKeys(WheelKeys(*screen, wheel_.AddPixels(event.pixelDelta().y(), FCellHeight), 1));
  }
  return true;
}

}  // namespace quill
