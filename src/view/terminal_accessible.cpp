#include "view/terminal_accessible.h"

#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "terminal/terminal.h"
#include "view/quillmere_telnet.h"
#include "view/selection.h"

namespace quill {
namespace {

// Window row `row`, columns 0 .. cols-1, as the clipboard copies it.
QString RowText(const Terminal& term, int row, int cols) {
  if (cols <= 0) return {};
  return SelectionText(term, Selection{true, 0, row, cols - 1, row});
}

QString ShownText(const Terminal& term) {
  QString text;
  for (int r = 0; r < term.FRows; ++r) {
    if (r > 0) text += u'\n';
    text += RowText(term, r, term.FCols);
  }
  return text;
}

// Offset of window cell (col, row) in the shown text.
int CellOffset(const Terminal& term, int col, int row) {
  int offset = 0;
  for (int r = 0; r < row; ++r) offset += RowText(term, r, term.FCols).size() + 1;
  return offset + RowText(term, row, col).size();
}

int CaretOffset(const Terminal& term) { return CellOffset(term, term.FCursorCol, term.FCursorRow); }

const Terminal& TermOf(const TQuillmereTelnet* view) { return view->Session().Term(); }

}  // namespace

TerminalAccessible::TerminalAccessible(TQuillmereTelnet* view) : QAccessibleWidget(view, QAccessible::Terminal) {}

TQuillmereTelnet* TerminalAccessible::View() const { return static_cast<TQuillmereTelnet*>(widget()); }

QString TerminalAccessible::text(QAccessible::Text t) const {
  if (t != QAccessible::Name) return QAccessibleWidget::text(t);
  // The page's caption names the site, when the terminal sits on a page of tabs.
  for (QWidget* page = View(); page && page->parentWidget(); page = page->parentWidget())
    if (auto* tabs = qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget()))
      if (const int index = tabs->indexOf(page); index >= 0)
        return QStringLiteral("Terminal: ") + tabs->tabText(index).remove(u'&');
  return QStringLiteral("Terminal");
}

QAccessible::State TerminalAccessible::state() const {
  QAccessible::State s = QAccessibleWidget::state();
  s.multiLine = true;
  return s;
}

void* TerminalAccessible::interface_cast(QAccessible::InterfaceType t) {
  if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  return QAccessibleWidget::interface_cast(t);
}

// The mouse selection is a block of cells: one range per row.
int TerminalAccessible::selectionCount() const {
  const Selection& sel = TermOf(View()).View().Sel();
  return sel.FSelActive ? std::max(0, sel.FSelBottom - sel.FSelTop + 1) : 0;
}

void TerminalAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = 0;
  if (selectionIndex < 0 || selectionIndex >= selectionCount()) return;
  const Terminal& term = TermOf(View());
  const Selection& sel = term.View().Sel();
  const int row = std::clamp(sel.FSelTop + selectionIndex, 0, term.FRows - 1);
  *startOffset = CellOffset(term, std::clamp(sel.FSelLeft, 0, term.FCols), row);
  *endOffset = CellOffset(term, std::clamp(sel.FSelRight + 1, 0, term.FCols), row);
}

int TerminalAccessible::cursorPosition() const { return CaretOffset(TermOf(View())); }

QString TerminalAccessible::text(int startOffset, int endOffset) const {
  const QString all = ShownText(TermOf(View()));
  startOffset = std::clamp(startOffset, 0, int(all.size()));
  endOffset = std::clamp(endOffset, startOffset, int(all.size()));
  return all.mid(startOffset, endOffset - startOffset);
}

int TerminalAccessible::characterCount() const { return ShownText(TermOf(View())).size(); }

QRect TerminalAccessible::characterRect(int offset) const {
  const TQuillmereTelnet* view = View();
  const Terminal& term = TermOf(view);
  for (int r = 0; r < term.FRows; ++r) {
    const int rowLength = RowText(term, r, term.FCols).size();
    if (offset > rowLength) {
      offset -= rowLength + 1;
      continue;
    }
    // The first column whose prefix holds the character: its cell, two for a wide one.
    int col = 0;
    while (col < term.FCols && RowText(term, r, col + 1).size() <= offset) ++col;
    const int cells = col + 1 < term.FCols && RowText(term, r, col + 2).size() == offset + 1 ? 2 : 1;
    const QRect local(col * view->CellWidth(), r * view->CellHeight(), cells * view->CellWidth(), view->CellHeight());
    return QRect(view->mapToGlobal(local.topLeft()), local.size());
  }
  return {};
}

int TerminalAccessible::offsetAtPoint(const QPoint& point) const {
  const TQuillmereTelnet* view = View();
  const Terminal& term = TermOf(view);
  const QPoint local = view->mapFromGlobal(point);
  if (!view->rect().contains(local) || view->CellWidth() <= 0 || view->CellHeight() <= 0) return -1;
  const int col = std::min(local.x() / view->CellWidth(), term.FCols - 1);
  const int row = std::min(local.y() / view->CellHeight(), term.FRows - 1);
  return CellOffset(term, col, row);
}

QString TerminalAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = offset;
  return {};
}

void InstallTerminalAccessible() {
  static const bool installed = [] {
    QAccessible::installFactory([](const QString&, QObject* object) -> QAccessibleInterface* {
      auto* view = qobject_cast<TQuillmereTelnet*>(object);
      return view ? new TerminalAccessible(view) : nullptr;
    });
    return true;
  }();
  (void)installed;
}

AccessibleTextNotifier::AccessibleTextNotifier(TQuillmereTelnet* view) : QObject(view), view_(view) {}

void AccessibleTextNotifier::Schedule(bool& pending) {
  if (!QAccessible::isActive()) return;
  pending = true;
  if (scheduled_) return;
  scheduled_ = true;
  QTimer::singleShot(0, this, &AccessibleTextNotifier::Flush);
}

void AccessibleTextNotifier::Flush() {
  scheduled_ = false;
  if (!QAccessible::isActive()) return;
  if (std::exchange(textPending_, false)) {
    QString shown = ShownText(TermOf(view_));
    if (shown != sent_) {
      QAccessibleTextUpdateEvent event(view_, 0, sent_, shown);
      QAccessible::updateAccessibility(&event);
      sent_ = std::move(shown);
    }
  }
  if (std::exchange(caretPending_, false)) {
    QAccessibleTextCursorEvent event(view_, CaretOffset(TermOf(view_)));
    QAccessible::updateAccessibility(&event);
  }
}

}  // namespace quill
