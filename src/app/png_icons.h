#pragma once
// Icons read as the PNGs they are. Asked by file name alone, Qt loads every image-format
// plugin first to ask which one reads the file: milliseconds of every start before the
// first window, for pictures Qt reads itself.
#include <QIcon>
#include <QProxyStyle>
#include <QStringList>

namespace quill {

// The PNG files, one icon of their sizes; a file that cannot be read is left out.
QIcon PngIcon(const QStringList& files);

// The application's window icon from a PNG file, decoded on a pool thread once the first
// window has painted (see after_first_paint.h) and then set: decoding a large picture
// held the first screen back, and a window takes its icon as well once shown.
void SetWindowIconSoon(const QString& file);

// The application's style: the icons every window makes at its start (the menu bar's
// overflow arrow) are read from their PNG files, and only when first drawn.
class PngIconStyle : public QProxyStyle {
 public:
  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;
};

}  // namespace quill
