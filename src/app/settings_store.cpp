#include "app/settings_store.h"

#include <QSettings>
#include <QStandardPaths>
#include <algorithm>

#include "app/integer_text.h"
#include "text/key_text.h"

namespace quill {

namespace {

const QString kTop = QStringLiteral("視窗位置“上”");
const QString kLeft = QStringLiteral("視窗位置“左”");
const QString kHistoryCount = QStringLiteral("歷史數目");
const QString kHostEntry = QStringLiteral("主機地址");
const QString kCaretStyle = QStringLiteral("終端光標");
const QString kFontName = QStringLiteral("字體");
const QString kFontSize = QStringLiteral("字體大小");
const QString kFontCharset = QStringLiteral("字符集");
const QString kLogFile = QStringLiteral("日誌文件");
const QString kCaretLine = QStringLiteral("線狀");
const QString kCaretBlock = QStringLiteral("塊狀");
const QString kDoubleByteCursor = QStringLiteral("雙位元游標");
const QString kScaleToWindow = QStringLiteral("縮放至視窗");
const QString kPicturePreview = QStringLiteral("圖片預覽");
const QString kColourEscapeKey = QStringLiteral("色彩跳脫鍵");
constexpr int32_t kDefaultHistoryCount = 4;
// The Connect menu gives each history item its position as access key, "&1" to "&9";
// a tenth item would share "1" with the first, so nine is as many as the menu can show.
constexpr int32_t kMaxHistoryCount = 9;

// A value that is not plain text (a list, say, from an edited file) counts as missing.
QString Text(const QSettings& store, const QString& name) {
  const QVariant value = store.value(name);
  return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

std::optional<int32_t> Number(const QSettings& store, const QString& name) { return ReadInteger(Text(store, name)); }

// One key written as key text.
std::optional<char16_t> OneKey(const QString& text) {
  try {
    const std::u16string keys = DecodeKeyText(text.toStdString());
    if (keys.size() == 1) return keys[0];
  } catch (const KeyTextError&) {
  }
  return std::nullopt;
}

}  // namespace

SettingsStore::SettingsStore()
    : path_(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
            QStringLiteral("/Quillmere/QuillmereTelnet.ini")) {}

StoredSettings SettingsStore::Load() const {
  QSettings store(path_, QSettings::IniFormat);
  StoredSettings s;
  s.top = Number(store, kTop);
  s.left = Number(store, kLeft);
  if (const std::optional<int32_t> count = Number(store, kHistoryCount)) {
    s.historyCount = std::clamp(*count, 0, kMaxHistoryCount);  // a negative size keeps nothing
    for (int32_t i = 1; i <= s.historyCount; ++i) {
      const QString entry = TrimBlanks(Text(store, kHostEntry + QString::number(i)));
      if (!entry.isEmpty()) s.hosts << entry;
    }
  } else {
    store.setValue(kHistoryCount, QString::number(kDefaultHistoryCount));
  }
  const QString caret = Text(store, kCaretStyle);
  if (caret == kCaretLine)
    s.caretStyle = TCaretStyle::csLine;
  else if (caret == kCaretBlock)
    s.caretStyle = TCaretStyle::csBlock;
  const std::optional<int32_t> doubleByte = Number(store, kDoubleByteCursor);
  if (doubleByte == 0 || doubleByte == 1) s.doubleByteCursor = *doubleByte == 1;
  s.scaleToWindow = Number(store, kScaleToWindow) == 1;
  const std::optional<int32_t> preview = Number(store, kPicturePreview);
  if (preview == 0 || preview == 1) s.picturePreview = *preview == 1;
  s.fontName = Text(store, kFontName);
  if (const std::optional<int32_t> size = Number(store, kFontSize); size && *size > 0)
    s.fontSize = std::clamp(*size, kMinFontSize, kMaxFontSize);
  if (const std::optional<int32_t> charset = Number(store, kFontCharset)) s.fontCharset = uint8_t(*charset);
  s.logFile = TrimBlanks(Text(store, kLogFile));
  s.colourEscapeKey = OneKey(Text(store, kColourEscapeKey));
  return s;
}

void SettingsStore::SaveWindowAndHistory(int32_t top, int32_t left, const QStringList& history) const {
  QSettings store(path_, QSettings::IniFormat);
  store.setValue(kTop, QString::number(top));
  store.setValue(kLeft, QString::number(left));
  for (qsizetype i = 0; i < history.size(); ++i) store.setValue(kHostEntry + QString::number(i + 1), history[i]);
}

void SettingsStore::SaveCaretStyle(TCaretStyle style) const {
  QSettings(path_, QSettings::IniFormat).setValue(kCaretStyle, style == TCaretStyle::csBlock ? kCaretBlock : kCaretLine);
}

void SettingsStore::SaveDoubleByteCursor(bool on) const {
  QSettings(path_, QSettings::IniFormat).setValue(kDoubleByteCursor, on ? QStringLiteral("1") : QStringLiteral("0"));
}

void SettingsStore::SaveScaleToWindow(bool on) const {
  QSettings(path_, QSettings::IniFormat).setValue(kScaleToWindow, on ? QStringLiteral("1") : QStringLiteral("0"));
}

void SettingsStore::SavePicturePreview(bool on) const {
  QSettings(path_, QSettings::IniFormat).setValue(kPicturePreview, on ? QStringLiteral("1") : QStringLiteral("0"));
}

void SettingsStore::SaveFont(const QString& name, int32_t pointSize, uint8_t charset) const {
  QSettings store(path_, QSettings::IniFormat);
  store.setValue(kFontName, name);
  store.setValue(kFontSize, QString::number(pointSize));
  store.setValue(kFontCharset, QString::number(charset));
}

void SettingsStore::SaveLogFile(const QString& path) const {
  QSettings(path_, QSettings::IniFormat).setValue(kLogFile, path);
}

}  // namespace quill
