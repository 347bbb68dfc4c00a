#include "view/picture_fetcher.h"

#include <QBuffer>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace quill {

namespace {

// Larger pictures are read scaled down: no screen shows more, and the pixels stay few.
constexpr int kLargestSide = 4096;

QString TooLarge(qint64 maxBytes) {
  return PictureFetcher::tr("Too large (over %1 MB)").arg(maxBytes / (1024 * 1024));
}

}  // namespace

PictureFetcher::PictureFetcher(FetchLimits limits, QObject* parent)
    : QObject(parent), limits_(limits), network_(new QNetworkAccessManager(this)) {}

PictureFetcher::~PictureFetcher() { Cancel(); }

void PictureFetcher::Fetch(const QUrl& url) {
  Cancel();
  url_ = url;
  QNetworkRequest request(url);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  request.setMaximumRedirectsAllowed(limits_.maxRedirects);
  request.setTransferTimeout(int(limits_.timeout.count()));
  reply_ = network_->get(request);
  connect(reply_, &QNetworkReply::metaDataChanged, this, &PictureFetcher::CheckLength);
  connect(reply_, &QNetworkReply::readyRead, this, &PictureFetcher::Read);
  connect(reply_, &QNetworkReply::finished, this, &PictureFetcher::Finish);
}

void PictureFetcher::Cancel() {
  if (!reply_) return;
  QNetworkReply* reply = std::exchange(reply_, nullptr);
  reply->disconnect(this);
  reply->abort();
  reply->deleteLater();
  data_.clear();
  abortReason_.clear();
}

void PictureFetcher::CheckLength() {
  const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
  if (length.isValid() && length.toLongLong() > limits_.maxBytes) Abort(TooLarge(limits_.maxBytes));
}

void PictureFetcher::Read() {
  if (data_.size() + reply_->bytesAvailable() > limits_.maxBytes) {
    Abort(TooLarge(limits_.maxBytes));
    return;
  }
  data_ += reply_->readAll();
}

void PictureFetcher::Abort(const QString& reason) {
  abortReason_ = reason;
  reply_->abort();  // finished follows, and reports the reason
}

void PictureFetcher::Finish() {
  QNetworkReply* reply = std::exchange(reply_, nullptr);
  reply->deleteLater();
  const QUrl url = std::exchange(url_, {});
  QByteArray data = std::exchange(data_, {});
  const QString aborted = std::exchange(abortReason_, {});
  if (!aborted.isEmpty()) {
    emit Failed(url, aborted);
    return;
  }
  switch (reply->error()) {
    case QNetworkReply::NoError:
      break;
    case QNetworkReply::OperationCanceledError:  // the transfer timeout
    case QNetworkReply::TimeoutError:
      emit Failed(url, tr("Timed out"));
      return;
    default: {
      const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
      const QString phrase = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
      emit Failed(url, status >= 400 ? QStringLiteral("HTTP %1 %2").arg(status).arg(phrase).trimmed()
                                     : reply->errorString());
      return;
    }
  }
  data += reply->readAll();
  if (data.size() > limits_.maxBytes) {
    emit Failed(url, TooLarge(limits_.maxBytes));
    return;
  }
  QString reason;
  std::shared_ptr<const Picture> picture = DecodePicture(data, &reason);
  if (picture)
    emit Fetched(url, std::move(picture));
  else
    emit Failed(url, reason);
}

std::shared_ptr<const Picture> DecodePicture(const QByteArray& data, QString* reason) {
  QBuffer buffer;
  buffer.setData(data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  if (!reader.canRead()) {
    *reason = PictureFetcher::tr("Not a picture");
    return nullptr;
  }
  auto picture = std::make_shared<Picture>();
  const bool animated = reader.supportsAnimation() && reader.imageCount() != 1;
  const QSize size = reader.size();
  if (size.width() > kLargestSide || size.height() > kLargestSide)
    reader.setScaledSize(size.scaled(kLargestSide, kLargestSide, Qt::KeepAspectRatio));
  if (!reader.read(&picture->still)) {
    *reason = PictureFetcher::tr("Not a picture");
    return nullptr;
  }
  if (animated && reader.canRead()) picture->animation = data;  // a second frame follows
  return picture;
}

}  // namespace quill
