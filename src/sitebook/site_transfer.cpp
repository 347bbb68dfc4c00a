#include "sitebook/site_transfer.h"

#include "sitebook/site_store.h"

namespace quill {

ImportResult ImportSites(SiteBook& book, const QString& file, bool replace) {
  ImportResult result;
  SiteStore::Loaded loaded = SiteStore(file).Load();
  if (!loaded.error.isEmpty()) {
    result.error = loaded.error;
    return result;
  }
  for (const SiteRecord& record : loaded.book.Records())
    if (book.Find(record.site.name) >= 0) result.clashes << QString::fromStdString(record.site.name);
  if (!result.clashes.isEmpty() && !replace) return result;
  for (const SiteRecord& record : loaded.book.Records()) {
    if (book.Find(record.site.name) >= 0) {
      book.Add(record.site, true);
      ++result.replaced;
    } else {
      book.Append(record);
      ++result.added;
    }
  }
  return result;
}

QString ExportSites(const SiteBook& book, const QString& file) {
  SiteBook sites;
  for (const SiteRecord& record : book.Records()) sites.Append(record);
  return SiteStore(file).Save(sites);
}

}  // namespace quill
