#pragma once
// A modal message box with one OK button.
#include <QMessageBox>
#include <QString>

namespace quill {

inline void ShowMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text) {
  QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
  box.exec();
}

// Text a host may have supplied, its control characters shown as escapes, so that it
// can neither hide nor reorder what the box says.
QString VisibleMessage(const QString& text);

// What a box shows of a long text: its first 1000 characters, then "… (N characters)".
// Text short enough to show whole comes back unchanged. (VisibleMessage has made every
// line end an escape: the box wraps one long line, which this bounds.)
QString ShortMessage(const QString& text);

// A message box for what a session reports (its texts quote the host). A text too long
// to show whole keeps the box within the screen: its beginning is shown, and all of it
// is behind "Show Details...", where it scrolls.
void ShowSessionMessage(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text);

}  // namespace quill
