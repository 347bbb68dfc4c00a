#pragma once
// The user's settings: named string values in an INI file under the user's config
// folder. The value names are the program's own Chinese names. Every access opens the
// file and closes it again, so each write is on disk when the call returns.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "view/caret_style.h"

namespace quill {

// Point sizes a 80 x 24 window can be drawn with: smaller is unreadable, larger no
// longer fits a screen (and a cell row image of thousands of points cannot be allocated).
inline constexpr int32_t kMinFontSize = 6;
inline constexpr int32_t kMaxFontSize = 72;

// What start-up takes from the store; an absent field leaves the design state.
struct StoredSettings {
  std::optional<int32_t> top, left;
  int32_t historyCount = 4;  // 0 to 9
  QStringList hosts;         // trimmed, non-empty, most recent first
  std::optional<TCaretStyle> caretStyle;
  std::optional<bool> doubleByteCursor;  // "雙位元游標": "1" on, "0" off
  bool scaleToWindow = false;            // "縮放至視窗": "1" on
  std::optional<bool> picturePreview;    // "圖片預覽": "1" on, "0" off
  QString fontName;  // empty: the design font's name stays
  std::optional<int32_t> fontSize;  // points, 6 to 72; a size of 0 or less is absent
  std::optional<uint8_t> fontCharset;
  QString logFile;  // trimmed; empty when none was stored
  // "色彩跳脫鍵", the colour escape key: what Copy with Colours writes for ESC, one key
  // written as key text ("\x15", "\e"); anything else is absent.
  std::optional<char16_t> colourEscapeKey;
};

class SettingsStore {
 public:
  // The store of organisation "Quillmere", application "QuillmereTelnet", under
  // $XDG_CONFIG_HOME (or ~/.config).
  SettingsStore();
  explicit SettingsStore(QString filePath) : path_(std::move(filePath)) {}

  const QString& FilePath() const { return path_; }

  // Reads everything once at start-up. A history size that is missing or not a
  // number is repaired: "4" is written and no host entry is read. Sizes beyond their
  // range are brought into it, and the file is left as it is.
  StoredSettings Load() const;

  void SaveWindowAndHistory(int32_t top, int32_t left, const QStringList& history) const;
  void SaveCaretStyle(TCaretStyle style) const;
  void SaveDoubleByteCursor(bool on) const;
  void SaveScaleToWindow(bool on) const;
  void SavePicturePreview(bool on) const;
  void SaveFont(const QString& name, int32_t pointSize, uint8_t charset) const;
  void SaveLogFile(const QString& path) const;

 private:
  QString path_;
};

}  // namespace quill
