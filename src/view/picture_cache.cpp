#include "view/picture_cache.h"

namespace quill {

std::shared_ptr<const Picture> PictureCache::Find(const QString& url) {
  const auto found = index_.constFind(url);
  if (found == index_.constEnd()) return nullptr;
  order_.splice(order_.begin(), order_, *found);
  return order_.front().second;
}

void PictureCache::Insert(const QString& url, std::shared_ptr<const Picture> picture) {
  if (const auto found = index_.constFind(url); found != index_.constEnd()) Remove(*found);
  const qint64 cost = picture->Bytes();
  if (cost > budget_) return;
  while (bytes_ + cost > budget_) Remove(std::prev(order_.end()));
  order_.emplace_front(url, std::move(picture));
  index_.insert(url, order_.begin());
  bytes_ += cost;
}

void PictureCache::Remove(std::list<Entry>::iterator it) {
  bytes_ -= it->second->Bytes();
  index_.remove(it->first);
  order_.erase(it);
}

}  // namespace quill
