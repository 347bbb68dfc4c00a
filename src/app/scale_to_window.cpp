#include "app/scale_to_window.h"

#include <QEvent>
#include <QTabWidget>
#include <algorithm>

#include "app/fit_font.h"
#include "view/cell_font.h"
#include "view/device_cells.h"
#include "view/quillmere_telnet.h"
#include "view/screen_painter.h"

namespace quill {

namespace {

// Font pixel sizes the grid is fitted with: from barely readable to a large screen's.
constexpr int kSmallestPixels = 8;
constexpr int kLargestPixels = 160;
constexpr int kMargin = 1;  // the terminal's margin on its page, as when it is not scaled

}  // namespace

ScaleToWindow::ScaleToWindow(QTabWidget* pages, std::function<std::vector<TQuillmereTelnet*>()> sessions)
    : QObject(pages), pages_(pages), sessions_(std::move(sessions)) {
  pages_->installEventFilter(this);
}

void ScaleToWindow::SetOn(bool on) {
  if (on == on_) return;
  on_ = on;
  if (on_) return Fit();
  for (auto& [session, font] : userFonts_) {
    if (!session) continue;
    session->move(kMargin, kMargin);
    session->setFont(font);
  }
  userFonts_.clear();
}

QFont ScaleToWindow::UserFont(const TQuillmereTelnet* session) const {
  for (const auto& [kept, font] : userFonts_)
    if (kept == session) return font;
  return session->font();
}

void ScaleToWindow::Fit() {
  if (!on_ || fitting_) return;
  fitting_ = true;
  for (TQuillmereTelnet* session : sessions_()) FitOne(session);
  fitting_ = false;
}

void ScaleToWindow::FitOne(TQuillmereTelnet* session) {
  const QWidget* page = session->parentWidget();
  if (!page) return;
  const QFont user = UserFont(session);
  if (std::none_of(userFonts_.begin(), userFonts_.end(), [&](const auto& kept) { return kept.first == session; }))
    userFonts_.emplace_back(session, user);
  const Terminal& term = session->Session().Term();
  const double ratio = PaintRatio(session->devicePixelRatioF());
  const auto sized = [&](int pixels) {
    QFont font = user;
    font.setPixelSize(pixels);
    return font;
  };
  const int pixels = LargestFittingSize(
      kSmallestPixels, kLargestPixels, page->width() - 2 * kMargin, page->height() - 2 * kMargin, term.FCols,
      term.FRows, [&](int size) {
        const CellMetrics cell = ScreenPainter::CellOf(RenderFontFor(sized(size)), session->RowSpacing(), ratio);
        return CellBox{cell.width, cell.height};
      });
  if (session->font().pixelSize() != pixels) session->setFont(sized(pixels));
  // A page smaller than the smallest grid shows its top left corner.
  session->move(std::max(0, (page->width() - session->width()) / 2), std::max(0, (page->height() - session->height()) / 2));
}

bool ScaleToWindow::eventFilter(QObject* watched, QEvent* event) {
  // The pages take their new size after the tab widget's own.
  if (watched == pages_ && event->type() == QEvent::Resize && on_)
    QMetaObject::invokeMethod(this, &ScaleToWindow::Fit, Qt::QueuedConnection);
  return QObject::eventFilter(watched, event);
}

}  // namespace quill
