#include "app/page_attention.h"

#include <QTimer>

#include "terminal/terminal.h"
#include "view/quillmere_telnet.h"

namespace quill {

PageAttention::PageAttention(TQuillmereTelnet* view) : QObject(view), view_(view) {
  TelnetSession* session = &view->Session();
  bellWait_.setSingleShot(true);
  bellWait_.setInterval(kBellGraceMs);
  connect(&bellWait_, &QTimer::timeout, this, &PageAttention::Tell);
  connect(session, &TelnetSession::beep, this, [this] {
    bell_ = true;
    if (!bellWait_.isActive()) bellWait_.start();
  });
  connect(session, &TelnetSession::rowsChanged, this, &PageAttention::ScreenChanged);
  connect(session, &TelnetSession::repaintAll, this, &PageAttention::ScreenChanged);
}

void PageAttention::ScreenChanged() {
  const Terminal& term = view_->Session().Term();
  std::optional<InstantMessage> found;
  for (int row = 0; row < term.FRows && !found; ++row) found = InstantMessageAt(term, row);
  if (found && found != shown_) {
    pending_ = QString::fromStdU16String(found->sender) + QStringLiteral(": ") + QString::fromStdU16String(found->text);
    Later();
  }
  shown_ = std::move(found);
}

// A message is told once its read is done, with the bell that came before it.
void PageAttention::Later() {
  if (scheduled_) return;
  scheduled_ = true;
  QTimer::singleShot(0, this, &PageAttention::Tell);
}

void PageAttention::Tell() {
  scheduled_ = false;
  bellWait_.stop();
  const QString text = !pending_.isEmpty() ? pending_ : bell_ ? tr("Bell") : QString();
  pending_.clear();
  bell_ = false;
  if (!text.isEmpty()) emit Attention(view_, text);
}

}  // namespace quill
