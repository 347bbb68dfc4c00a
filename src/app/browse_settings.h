#pragma once
// The window's mouse browsing switch and the reader lists of pages not opened from a
// site, in the settings file (the program's own Chinese value names).
#include <QString>

namespace quill {

struct BrowseSettings {
  bool mouseBrowsing = false;
  QString dimIds;      // as the Reader Lists dialog takes them
  QString highlights;
};

BrowseSettings LoadBrowseSettings(const QString& settingsPath);
void SaveMouseBrowsing(const QString& settingsPath, bool on);
void SaveReaderLists(const QString& settingsPath, const QString& dimIds, const QString& highlights);

}  // namespace quill
