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

#include "view/key_map.h"
#include "view/quillmere_telnet.h"
#include "view/selection.h"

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
    if (!plain || !Connected()) return;
    if (const std::optional<CursorKey> cursorKey = DoubleByteCursorKey(key))
      session_->SendText(std::string_view(session_->CursorKeyBytes(*cursorKey, bytes)));
    else
      session_->SendText(bytes);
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
  ViewWindow& view = session_->Core().Term().View();
  const QPoint cell = CellAt(event->position().toPoint());
  const std::optional<ScreenLink> link = LinkAt(cell);
  view.HideSelection();
  pressedLink_.reset();
  switch (event->button()) {
    case Qt::LeftButton:
      pressedLink_ = link;
      // The second press of a double click browses nothing.
      pressedBrowse_ = !link && event->type() != QEvent::MouseButtonDblClick;
      pressCell_ = cell;
      view.StartSelection(cell.x(), cell.y());
      break;
    case Qt::RightButton:
      if (link) {
        update();
        ShowLinkMenu(*link, event->globalPosition().toPoint());
        event->accept();
        return;
      }
      view.StartPan(cell.x(), cell.y());
      break;
    case Qt::MiddleButton: view.ResetToLive(); break;
    default: break;
  }
  update();
  QWidget::mousePressEvent(event);
}

void TQuillmereTelnet::mouseMoveEvent(QMouseEvent* event) {
  ViewWindow& view = session_->Core().Term().View();
  const QPoint cell = CellAt(event->position().toPoint());
  if (cell != pressCell_) {  // a drag selects, never opens or browses
    pressedLink_.reset();
    pressedBrowse_ = false;
  }
  HoverLink(cell);
  RefreshHover();
  if (view.Selecting()) {
    if (view.DragSelectionTo(cell.x(), cell.y())) update();
  } else if (view.Panning()) {
    view.PanTo(cell.x(), cell.y());
    update();
  }
  QWidget::mouseMoveEvent(event);
}

void TQuillmereTelnet::mouseReleaseEvent(QMouseEvent* event) {
  ViewWindow& view = session_->Core().Term().View();
  if (view.Selecting()) {
    const QPoint cell = CellAt(event->position().toPoint());
    view.EndSelection(cell.x(), cell.y());
    update();
    CopyToClipboard();
    const std::optional<ScreenLink> clicked = std::exchange(pressedLink_, std::nullopt);
    const bool browse = std::exchange(pressedBrowse_, false);
    if (clicked && event->button() == Qt::LeftButton && LinkAt(cell) == clicked)
      OpenLink(clicked->url);
    else if (browse && event->button() == Qt::LeftButton)
      ClickBrowse(cell);
  } else if (view.Panning()) {
    view.EndPan();
    update();
  }
  QWidget::mouseReleaseEvent(event);
}

void TQuillmereTelnet::wheelEvent(QWheelEvent* event) {
  event->accept();
  if (BrowseWheel(*event)) return;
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
  session_->Core().Term().View().ScrollBy(lines);
  update();
}

// --- Clipboard -------------------------------------------------------------------------

void TQuillmereTelnet::CopyToClipboard() {
  const QString text = SelectionText(session_->Term(), session_->Term().View().Sel());
  if (!text.isEmpty()) QGuiApplication::clipboard()->setText(text);
}

void TQuillmereTelnet::PasteFromClipboard() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data || !data->hasText() || !Connected()) return;
  session_->PasteText(View(data->text()));
}

void TQuillmereTelnet::SelectAll() {
  Terminal& term = session_->Core().Term();
  term.View().SelectAll(term.FCols, term.FRows);
  update();
}

}  // namespace quill
