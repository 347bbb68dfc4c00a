#include "app/browse_settings.h"

#include <QSettings>

namespace quill {

namespace {

const QString kMouseBrowsing = QStringLiteral("滑鼠瀏覽");
const QString kDimIds = QStringLiteral("淡化帳號");
const QString kHighlights = QStringLiteral("標示名單");

}  // namespace

BrowseSettings LoadBrowseSettings(const QString& settingsPath) {
  const QSettings store(settingsPath, QSettings::IniFormat);
  return {store.value(kMouseBrowsing).toString() == QStringLiteral("1"), store.value(kDimIds).toString(),
          store.value(kHighlights).toString()};
}

void SaveMouseBrowsing(const QString& settingsPath, bool on) {
  QSettings(settingsPath, QSettings::IniFormat).setValue(kMouseBrowsing, on ? QStringLiteral("1") : QStringLiteral("0"));
}

void SaveReaderLists(const QString& settingsPath, const QString& dimIds, const QString& highlights) {
  QSettings store(settingsPath, QSettings::IniFormat);
  store.setValue(kDimIds, dimIds);
  store.setValue(kHighlights, highlights);
}

}  // namespace quill
