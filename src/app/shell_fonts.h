#pragma once
// Fonts of the window's own parts (tabs, dialogs), named as in the window designs.
#include <QFont>
#include <QString>

namespace quill {

QFont ShellFont(const QString& family, int pixelSize);

}  // namespace quill
