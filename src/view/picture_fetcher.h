#pragma once
// Fetches one picture at a time over HTTP(S) and decodes it, within a size limit and a
// transfer timeout; redirects are followed under the same limits, never from https to
// http. A failure comes back as a short text to show in place of the picture.
#include <QObject>
#include <QString>
#include <QUrl>
#include <chrono>
#include <memory>

#include "view/picture.h"

class QNetworkAccessManager;
class QNetworkReply;

namespace quill {

struct FetchLimits {
  std::chrono::milliseconds timeout{10000};  // without a byte arriving
  qint64 maxBytes = 20 * 1024 * 1024;
  int maxRedirects = 5;
};

class PictureFetcher : public QObject {
  Q_OBJECT

 public:
  explicit PictureFetcher(FetchLimits limits = {}, QObject* parent = nullptr);
  ~PictureFetcher() override;

  // Starts fetching `url`; a fetch still going is dropped, its result never reported.
  void Fetch(const QUrl& url);
  void Cancel();

 signals:
  void Fetched(const QUrl& url, std::shared_ptr<const quill::Picture> picture);
  void Failed(const QUrl& url, const QString& reason);

 private:
  void CheckLength();
  void Read();
  void Finish();
  // Stops the transfer; Finish reports `reason`.
  void Abort(const QString& reason);

  FetchLimits limits_;
  QNetworkAccessManager* network_;
  QNetworkReply* reply_ = nullptr;
  QUrl url_;
  QByteArray data_;
  QString abortReason_;
};

// The picture in `data`, or the reason it is none.
std::shared_ptr<const Picture> DecodePicture(const QByteArray& data, QString* reason);

}  // namespace quill
