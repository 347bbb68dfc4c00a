#pragma once
// Import and export: another file in the site file's own form. An import that would
// bring in a name the book has already (letter case aside) brings in nothing unless
// replace is set, which replaces those sites in their places; the other sites are added
// at the end in the file's order.
#include <QString>
#include <QStringList>

#include "sitebook/site_book.h"

namespace quill {

struct ImportResult {
  QString error;       // the file could not be read; the book is unchanged
  QStringList clashes;  // names in both (replaced, or the reason nothing was imported)
  int added = 0;
  int replaced = 0;
};
ImportResult ImportSites(SiteBook& book, const QString& file, bool replace);

// The sites with their own unknown keys; the error message, or empty.
QString ExportSites(const SiteBook& book, const QString& file);

}  // namespace quill
