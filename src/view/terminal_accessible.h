#pragma once
// The terminal as a screen reader sees it: a read-only text of the rows the view shows,
// one line per row joined by "\n", each row as the clipboard copies it (a double-width
// character once) with its trailing blanks kept, so every cell left of the caret counts.
#include <QAccessibleWidget>
#include <QObject>
#include <QString>

namespace quill {

class TQuillmereTelnet;

class TerminalAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit TerminalAccessible(TQuillmereTelnet* view);

  QString text(QAccessible::Text t) const override;
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType t) override;

  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override;
  void setCursorPosition(int) override {}
  QString text(int startOffset, int endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int, int) override {}
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

 private:
  TQuillmereTelnet* View() const;
};

// Installs the factory that gives TQuillmereTelnet its TerminalAccessible; once.
void InstallTerminalAccessible();

// Tells a screen reader that the shown rows or the caret changed: once per turn of the
// event loop however many reads came in, and nothing at all while no reader listens.
class AccessibleTextNotifier : public QObject {
 public:
  explicit AccessibleTextNotifier(TQuillmereTelnet* view);
  void RowsChanged() { Schedule(textPending_); }
  void CaretMoved() { Schedule(caretPending_); }

 private:
  void Schedule(bool& pending);
  void Flush();

  TQuillmereTelnet* view_;
  bool textPending_ = false;
  bool caretPending_ = false;
  bool scheduled_ = false;
  QString sent_;  // the text the reader was last told
};

}  // namespace quill
