#pragma once
// The site book's file: $XDG_CONFIG_HOME/Quillmere/sites.ini (QSettings INI). A
// "version" key, then one group per site ([site1], [site2], ... in the book's order)
// holding the keys of sites/site_fields.h. Keys and groups it does not know are kept on
// save. The file is written whole to a temporary file beside it and renamed over it, so
// it is never seen half written. Passwords are never in it (see keyring/).
#include <QString>
#include <optional>

#include "sitebook/site_book.h"

namespace quill {

inline constexpr int kSiteFileVersion = 1;

class SiteStore {
 public:
  SiteStore();                                       // the user's file
  explicit SiteStore(QString path) : path_(std::move(path)) {}
  const QString& Path() const { return path_; }

  // The book, or the reason it cannot be read: a missing file is an empty book; an
  // unreadable or corrupt file, a newer version or a group that is not a valid site
  // gives a message naming the file (which is left as it is).
  struct Loaded {
    SiteBook book;
    QString error;  // empty when the book was read
  };
  Loaded Load() const;

  // Writes the whole book; the error message, or empty.
  QString Save(const SiteBook& book) const;

 private:
  QString path_;
};

}  // namespace quill
