#pragma once
// Decoded pictures by address, kept within a byte budget: the least recently used go
// first when a new one needs the room.
#include <QHash>
#include <QString>
#include <list>
#include <memory>
#include <utility>

#include "view/picture.h"

namespace quill {

class PictureCache {
 public:
  explicit PictureCache(qint64 budgetBytes) : budget_(budgetBytes) {}

  // The picture kept for `url`, now the most recently used; null when none is.
  std::shared_ptr<const Picture> Find(const QString& url);
  // Keeps `picture` for `url`; one larger than the whole budget is not kept.
  void Insert(const QString& url, std::shared_ptr<const Picture> picture);
  qint64 Bytes() const { return bytes_; }

 private:
  using Entry = std::pair<QString, std::shared_ptr<const Picture>>;
  void Remove(std::list<Entry>::iterator it);

  qint64 budget_;
  qint64 bytes_ = 0;
  std::list<Entry> order_;  // most recently used first
  QHash<QString, std::list<Entry>::iterator> index_;
};

}  // namespace quill
