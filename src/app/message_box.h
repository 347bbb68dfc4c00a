#pragma once
// A modal message box with one OK button.
#include <QMessageBox>
#include <QString>
#include <string_view>

#include "text/visible_text.h"

namespace quill {

inline void ShowMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text) {
  QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
  box.exec();
}

// Text a host may have supplied, its control characters shown as escapes, so that it
// can neither hide nor reorder what the box says.
inline QString VisibleMessage(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return QString::fromStdString(VisibleText(std::string_view(utf8.constData(), size_t(utf8.size()))));
}

// A message box for what a session reports (its texts quote the host).
inline void ShowSessionMessage(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text) {
  ShowMessageBox(parent, icon, caption, VisibleMessage(text));
}

}  // namespace quill
