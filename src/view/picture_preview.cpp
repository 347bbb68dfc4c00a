#include "view/picture_preview.h"

#include <QCursor>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include "bbs/picture_link.h"
#include "view/picture_cache.h"
#include "view/picture_popup.h"

namespace quill {

PictureCache& SharedPictureCache() {
  static PictureCache cache(64 * 1024 * 1024);
  return cache;
}

PicturePreview::PicturePreview(QWidget* view)
    : QObject(view), view_(view), rest_(new QTimer(this)) {
  rest_->setSingleShot(true);
  rest_->setInterval(kRestMs);
  connect(rest_, &QTimer::timeout, this, &PicturePreview::Show);
  view->installEventFilter(this);
}

PictureFetcher& PicturePreview::Fetcher() {
  if (fetcher_) return *fetcher_;
  fetcher_ = new PictureFetcher({}, this);
  connect(fetcher_, &PictureFetcher::Fetched, this, [this](const QUrl&, std::shared_ptr<const Picture> picture) {
    SharedPictureCache().Insert(*address_, picture);
    Popup().ShowPicture(std::move(picture), QCursor::pos());
  });
  connect(fetcher_, &PictureFetcher::Failed, this,
          [this](const QUrl&, const QString& reason) { Popup().ShowText(reason, QCursor::pos()); });
  return *fetcher_;
}

PicturePopup& PicturePreview::Popup() {
  if (!popup_) popup_ = new PicturePopup(view_);
  return *popup_;
}

void PicturePreview::SetEnabled(bool on) {
  enabled_ = on;
  if (!on) Hide();
}

void PicturePreview::SetSiteAllows(bool on) {
  siteAllows_ = on;
  if (!on) Hide();
}

void PicturePreview::Hover(const std::optional<std::u16string>& link) {
  std::optional<QString> address;
  if (link && enabled_ && siteAllows_)
    if (const std::optional<std::string> picture = PictureAddress(*link)) address = QString::fromStdString(*picture);
  if (address != address_) {
    Hide();
    address_ = std::move(address);
  }
  // Moving on the link before the popup shows starts the rest again.
  if (address_ && !(popup_ && popup_->isVisible())) rest_->start();
}

void PicturePreview::Hide() {
  rest_->stop();
  if (fetcher_) fetcher_->Cancel();  // a fetch in flight reports nothing
  if (popup_) popup_->hide();
  address_.reset();
}

void PicturePreview::Show() {
  if (std::shared_ptr<const Picture> picture = SharedPictureCache().Find(*address_)) {
    Popup().ShowPicture(std::move(picture), QCursor::pos());
    return;
  }
  Popup().ShowText(tr("Loading…"), QCursor::pos());
  Fetcher().Fetch(QUrl(*address_));
}

bool PicturePreview::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view_ && (event->type() == QEvent::Hide || event->type() == QEvent::WindowDeactivate)) Hide();
  return QObject::eventFilter(watched, event);
}

}  // namespace quill
