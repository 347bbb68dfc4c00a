#pragma once
// The site book in the reader's order, with what its file held that this program does
// not know (kept so that an older program saving the file loses nothing).
#include <QVariantMap>
#include <string_view>
#include <vector>

#include "sites/site.h"

namespace quill {

struct SiteRecord {
  Site site;
  QVariantMap otherKeys;  // keys of the site's group this program does not know
};

class SiteBook {
 public:
  const std::vector<SiteRecord>& Records() const { return records_; }
  // The index of the site called name (letter case aside), or -1.
  int Find(std::string_view name) const;
  // Adds the site at the end. A site of the same name is replaced in its place (keeping
  // its unknown keys) when replace is set; otherwise SiteError.
  void Add(const Site& site, bool replace);
  void Append(SiteRecord record);  // the caller made sure the name is new
  bool Remove(std::string_view name);
  // The site at index becomes site (its unknown keys stay); SiteError when another site
  // has that name.
  void Replace(size_t index, const Site& site);
  // The site at from goes to to; the others keep their order.
  void Move(size_t from, size_t to);

  // Top-level keys and groups of the file that are not sites ("group/key" paths).
  QVariantMap otherKeys;

 private:
  std::vector<SiteRecord> records_;
};

}  // namespace quill
