#include "app/shell_fonts.h"

namespace quill {

QFont ShellFont(const QString& family, int pixelSize) {
  QFont font(family);
  font.setPixelSize(pixelSize);
  return font;
}

}  // namespace quill
