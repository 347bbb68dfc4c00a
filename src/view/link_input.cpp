// Links under the mouse: the hand and the underline on hover, opening on a click and
// the right-click menu. Nothing here is sent to the host.
#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>

#include "view/picture_preview.h"
#include "view/quillmere_telnet.h"

namespace quill {

std::optional<ScreenLink> TQuillmereTelnet::LinkAt(QPoint cell) const {
  const Terminal& term = session_->Term();
  return links_.At(term, cell.y(), cell.x() + term.View().Col());
}

void TQuillmereTelnet::OpenLink(const std::u16string& url) {
  const QString target = QString::fromStdU16String(LinkTarget(url));
  if (target.startsWith(u"telnet://", Qt::CaseInsensitive) || target.startsWith(u"ssh://", Qt::CaseInsensitive)) {
    emit OnOpenSite(this, target);
    return;
  }
  const QUrl qurl = QUrl::fromUserInput(target);
  if (urlOpener_)
    urlOpener_(qurl);
  else
    QDesktopServices::openUrl(qurl);
}

void TQuillmereTelnet::HoverLink(std::optional<QPoint> cell) {
  hoverCell_ = cell;
  std::optional<ScreenLink> link = cell ? LinkAt(*cell) : std::nullopt;
  PreviewLink(link);
  SetHoverLink(std::move(link));
}

void TQuillmereTelnet::ScreenChangedUnderPointer() {
  if (!hoverCell_) return;
  std::optional<ScreenLink> link = LinkAt(*hoverCell_);
  // The same link under a resting pointer keeps its preview's wait going.
  if (link == hoverLink_) return;
  PreviewLink(link);
  SetHoverLink(std::move(link));
}

void TQuillmereTelnet::PreviewLink(const std::optional<ScreenLink>& link) {
  preview_->Hover(link ? std::optional(link->url) : std::nullopt);
}

void TQuillmereTelnet::SetHoverLink(std::optional<ScreenLink> link) {
  if (link == hoverLink_) return;
  UpdateLinkRows(hoverLink_);
  UpdateLinkRows(link);
  hoverLink_ = std::move(link);
  RefreshHover();
}

void TQuillmereTelnet::UpdateLinkRows(const std::optional<ScreenLink>& link) {
  if (!link) return;
  for (const LinkPiece& piece : link->pieces) update(0, piece.row * FCellHeight, width(), FCellHeight);
}

void TQuillmereTelnet::PaintLinkUnderline(QPainter& p) {
  // The view may have moved under a still pointer: the link is looked up again.
  const std::optional<ScreenLink> link = hoverCell_ ? LinkAt(*hoverCell_) : std::nullopt;
  if (!link) return;
  const int shift = session_->Term().View().Col();
  p.save();
  // Inverted pixels show on any colours, as the caret does.
  p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  for (const LinkPiece& piece : link->pieces) {
    const int y = (piece.row + 1) * FCellHeight - 1;
    p.fillRect(QRect((piece.firstCol - shift) * FCellWidth, y, (piece.lastCol - piece.firstCol + 1) * FCellWidth, 1),
               Qt::white);
  }
  p.restore();
}

void TQuillmereTelnet::ShowLinkMenu(const ScreenLink& link, const QPoint& globalPos) {
  QMenu menu(this);
  const std::u16string url = link.url;
  connect(menu.addAction(tr("&Open Link")), &QAction::triggered, this, [this, url] { OpenLink(url); });
  connect(menu.addAction(tr("&Copy Link")), &QAction::triggered, this,
          [url] { QGuiApplication::clipboard()->setText(QString::fromStdU16String(LinkTarget(url))); });
  menu.exec(globalPos);
}

void TQuillmereTelnet::leaveEvent(QEvent* event) {
  HoverLink(std::nullopt);
  QWidget::leaveEvent(event);
}

}  // namespace quill
