// What the user does to the widget: keys, input method text, mouse selection and
// panning, the wheel, and the clipboard.
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>

#include "view/key_map.h"
#include "view/quillmere_telnet.h"

namespace quill {

namespace {

std::u16string_view View(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size())};
}

constexpr Qt::KeyboardModifiers kShiftState = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;

}  // namespace

// --- Keyboard --------------------------------------------------------------------------

// Tab and Backtab belong to the terminal, not to focus navigation.
bool TQuillmereTelnet::focusNextPrevChild(bool) { return false; }

void TQuillmereTelnet::keyPressEvent(QKeyEvent* event) {
  const bool plain = (event->modifiers() & kShiftState) == 0;
  const int key = event->key();
  const std::string_view bytes = KeyBytes(key);
  if (!bytes.empty()) {
    // These keys have no character of their own (Delete's is its sequence).
    if (plain && Connected()) session_->SendText(bytes);
    return;
  }
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  if (enter && plain) session_->EnterKeyPressed();
  // Alt with a key makes a menu shortcut, not a character.
  if (event->modifiers() & Qt::AltModifier) {
    QWidget::keyPressEvent(event);
    return;
  }
  QString text = event->text();
  if (enter) text = QStringLiteral("\r");  // with any shift state
  else if (key == Qt::Key_Backtab && text.isEmpty()) text = QStringLiteral("\t");
  if (text.isEmpty()) {
    QWidget::keyPressEvent(event);
    return;
  }
  for (const uint cp : text.toUcs4()) session_->CharMessage(char32_t(cp));
}

void TQuillmereTelnet::inputMethodEvent(QInputMethodEvent* event) {
  // A committed string is typed text, character by character.
  const QString commit = event->commitString();
  for (const uint cp : commit.toUcs4()) session_->CharMessage(char32_t(cp));
  if (preedit_ != event->preeditString()) {
    preedit_ = event->preeditString();
    update(0, session_->Term().FCursorRow * FCellHeight, width(), FCellHeight);
  }
  event->accept();
}

QVariant TQuillmereTelnet::inputMethodQuery(Qt::InputMethodQuery query) const {
  switch (query) {
    case Qt::ImEnabled: return true;
    case Qt::ImCursorRectangle: {
      const Terminal& term = session_->Term();
      return QRect(term.FCursorCol * FCellWidth, term.FCursorRow * FCellHeight, FCellWidth, FCellHeight);
    }
    case Qt::ImFont: return renderFont_;
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition: return 0;
    case Qt::ImSurroundingText:
    case Qt::ImCurrentSelection: return QString();
    case Qt::ImHints: return int(Qt::ImhNone);
    default: return QWidget::inputMethodQuery(query);
  }
}

// --- Mouse -----------------------------------------------------------------------------

QPoint TQuillmereTelnet::CellAt(const QPoint& pos) const {
  // Division towards zero, as the window's own cell arithmetic does.
  return {pos.x() / FCellWidth, pos.y() / FCellHeight};
}

void TQuillmereTelnet::mousePressEvent(QMouseEvent* event) {
  Terminal& term = session_->Core().Term();
  const QPoint cell = CellAt(event->position().toPoint());
  FSel.FSelLeft = FSel.FSelTop = FSel.FSelRight = FSel.FSelBottom = -1;
  switch (event->button()) {
    case Qt::LeftButton:
      FSel.FSelActive = true;
      FSelDragging = true;
      FSel.FSelLeft = cell.x();
      FSel.FSelTop = cell.y();
      break;
    case Qt::RightButton:
      term.FPanning = true;
      term.FPrevViewOrigin = term.FViewOrigin;
      FPrevViewCol = term.FViewCol;
      FDragCol = cell.x();
      FDragRow = cell.y();
      break;
    case Qt::MiddleButton:
      term.FViewOrigin = term.FOrigin;  // back to the live screen and its first column
      term.FViewCol = 0;
      break;
    default: break;
  }
  update();
  QWidget::mousePressEvent(event);
}

void TQuillmereTelnet::mouseMoveEvent(QMouseEvent* event) {
  Terminal& term = session_->Core().Term();
  const QPoint cell = CellAt(event->position().toPoint());
  if (FSelDragging) {
    if (cell != QPoint(FSel.FSelRight, FSel.FSelBottom)) {
      FSel.FSelRight = cell.x();
      FSel.FSelBottom = cell.y();
      update();
    }
  } else if (term.FPanning) {
    // The content follows the mouse: down shows older lines, left later columns.
    term.FViewOrigin = term.FPrevViewOrigin + FDragRow - cell.y();
    term.FViewCol = std::clamp(FPrevViewCol + FDragCol - cell.x(), 0, Terminal::MaxViewCol);
    term.ClampViewOrigin();
    update();
  }
  QWidget::mouseMoveEvent(event);
}

void TQuillmereTelnet::mouseReleaseEvent(QMouseEvent* event) {
  Terminal& term = session_->Core().Term();
  if (FSelDragging) {
    const QPoint cell = CellAt(event->position().toPoint());
    FSel.FSelRight = cell.x();
    FSel.FSelBottom = cell.y();
    // A click, or a drag that ends left of or above its start, selects nothing.
    if (FSel.FSelRight - FSel.FSelLeft < 1 && FSel.FSelBottom - FSel.FSelTop < 1) FSel.FSelActive = false;
    update();
    FSelDragging = false;
    CopyToClipboard();
  } else if (term.FPanning) {
    term.FPanning = false;
    update();
  }
  QWidget::mouseReleaseEvent(event);
}

void TQuillmereTelnet::wheelEvent(QWheelEvent* event) {
  event->accept();
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  int lines = 0;
  if (event->angleDelta().y() != 0) {
    const int notches = wheel_.AddAngle(event->angleDelta().y());
    lines = notches * (ctrl ? 24 : QApplication::wheelScrollLines());
  } else if (event->pixelDelta().y() != 0) {
    lines = wheel_.AddPixels(event->pixelDelta().y(), FCellHeight);
  }
  if (lines == 0) return;
  // Away from the user (positive) shows older lines.
  Terminal& term = session_->Core().Term();
  term.FPrevViewOrigin = term.FViewOrigin;
  term.FViewOrigin -= lines;
  term.ClampViewOrigin();
  update();
}

// --- Clipboard -------------------------------------------------------------------------

void TQuillmereTelnet::CopyToClipboard() {
  if (FSel.FSelRight >= session_->Term().FCols) FSel.FSelRight = session_->Term().FCols - 1;
  if (FSel.FSelBottom >= session_->Term().FRows) FSel.FSelBottom = session_->Term().FRows - 1;
  const QString text = SelectionText(session_->Term(), FSel);
  if (!text.isEmpty()) QGuiApplication::clipboard()->setText(text);
}

void TQuillmereTelnet::PasteFromClipboard() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data || !data->hasText() || !Connected()) return;
  session_->PasteText(View(data->text()));
}

void TQuillmereTelnet::SelectAll() {
  FSel = {true, 0, 0, session_->Term().FCols - 1, session_->Term().FRows - 1};
  update();
}

}  // namespace quill
