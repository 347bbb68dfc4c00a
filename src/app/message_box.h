#pragma once
// A modal message box with one OK button.
#include <QMessageBox>
#include <QString>

namespace quill {

inline void ShowMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text) {
  QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
  box.exec();
}

}  // namespace quill
