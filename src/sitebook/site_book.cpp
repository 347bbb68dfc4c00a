#include "sitebook/site_book.h"

#include <algorithm>

#include "sites/site_name.h"

namespace quill {

int SiteBook::Find(std::string_view name) const {
  const std::string folded = FoldSiteName(name);
  for (size_t i = 0; i < records_.size(); ++i)
    if (FoldSiteName(records_[i].site.name) == folded) return int(i);
  return -1;
}

void SiteBook::Add(const Site& site, bool replace) {
  const int existing = Find(site.name);
  if (existing < 0) {
    records_.push_back({site, {}});
    return;
  }
  if (!replace)
    throw SiteError("a site called '" + records_[size_t(existing)].site.name +
                    "' is in the book already");
  records_[size_t(existing)].site = site;
}

void SiteBook::Append(SiteRecord record) { records_.push_back(std::move(record)); }

bool SiteBook::Remove(std::string_view name) {
  const int index = Find(name);
  if (index < 0) return false;
  records_.erase(records_.begin() + index);
  return true;
}

void SiteBook::Replace(size_t index, const Site& site) {
  const int existing = Find(site.name);
  if (existing >= 0 && size_t(existing) != index)
    throw SiteError("a site called '" + records_[size_t(existing)].site.name + "' is in the book already");
  records_.at(index).site = site;
}

void SiteBook::Move(size_t from, size_t to) {
  SiteRecord moved = std::move(records_.at(from));
  records_.erase(records_.begin() + std::ptrdiff_t(from));
  records_.insert(records_.begin() + std::ptrdiff_t(std::min(to, records_.size())), std::move(moved));
}

}  // namespace quill
