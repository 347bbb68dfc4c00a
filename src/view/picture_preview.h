#pragma once
// Pictures of links shown while the pointer rests on them: after 300 ms on a link to a
// picture, the popup shows it, fetched once and kept in a cache all pages share.
#include <QObject>
#include <QString>
#include <optional>
#include <string>

#include "view/picture_fetcher.h"

class QTimer;

namespace quill {

class PictureCache;
class PicturePopup;

// The cache of every page: 64 MB of decoded pictures.
PictureCache& SharedPictureCache();

class PicturePreview : public QObject {
  Q_OBJECT

 public:
  static constexpr int kRestMs = 300;

  // Previews for links on `view`; hidden with it.
  explicit PicturePreview(QWidget* view);

  // The window's option and the site's; previews show while both are on.
  void SetEnabled(bool on);
  bool Enabled() const { return enabled_; }
  void SetSiteAllows(bool on);
  bool SiteAllows() const { return siteAllows_; }

  // The pointer moved, over `link` or over no link: a new picture link starts the wait,
  // anything else hides the popup.
  void Hover(const std::optional<std::u16string>& link);
  void Hide();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Show();
  // Made at the first picture link: most pages never show one.
  PictureFetcher& Fetcher();
  PicturePopup& Popup();

  QWidget* view_;
  QTimer* rest_;
  PictureFetcher* fetcher_ = nullptr;
  PicturePopup* popup_ = nullptr;
  std::optional<QString> address_;  // of the picture link under the pointer
  bool enabled_ = true;
  bool siteAllows_ = true;
};

}  // namespace quill
