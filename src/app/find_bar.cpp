#include "app/find_bar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "view/quillmere_telnet.h"

namespace quill {

FindBar::FindBar(TQuillmereTelnet& view)
    : QWidget(view.parentWidget()), view_(view), edit_(new QLineEdit(this)), count_(new QLabel(this)) {
  setObjectName(QStringLiteral("findBar"));
  setAutoFillBackground(true);
  setStyleSheet(QStringLiteral("FindBar { background: #dde6f0 } QLabel { color: black }"));
  setFont(QFont(QStringLiteral("Sans Serif"), 10));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(6, 3, 6, 3);
  auto* caption = new QLabel(QStringLiteral("&Find:"), this);
  caption->setBuddy(edit_);
  edit_->setObjectName(QStringLiteral("findText"));
  count_->setObjectName(QStringLiteral("findCount"));
  auto* older = new QPushButton(QStringLiteral("&Next"), this);
  auto* newer = new QPushButton(QStringLiteral("&Previous"), this);
  auto* close = new QPushButton(QStringLiteral("Close"), this);
  for (QPushButton* button : {older, newer, close}) button->setFocusPolicy(Qt::NoFocus);
  layout->addWidget(caption);
  layout->addWidget(edit_, 1);
  layout->addWidget(count_);
  layout->addWidget(older);
  layout->addWidget(newer);
  layout->addWidget(close);
  edit_->installEventFilter(this);
  connect(edit_, &QLineEdit::textChanged, this, &FindBar::Search);
  connect(older, &QPushButton::clicked, this, [this] { Refresh(true); });
  connect(newer, &QPushButton::clicked, this, [this] { Refresh(false); });
  connect(close, &QPushButton::clicked, this, &FindBar::Close);
  // The host's output moves and changes what was found.
  const auto refresh = [this] {
    if (isVisible()) Refresh(std::nullopt);
  };
  connect(&view.Session(), &TelnetSession::rowsChanged, this, refresh);
  connect(&view.Session(), &TelnetSession::repaintAll, this, refresh);
  view.installEventFilter(this);  // it follows the page's size
}

FindBar* FindBar::Open(TQuillmereTelnet& view) {
  FindBar* bar = nullptr;
  for (FindBar* child : view.parentWidget()->findChildren<FindBar*>(Qt::FindDirectChildrenOnly))
    if (&child->view_ == &view) bar = child;
  if (!bar) bar = new FindBar(view);
  bar->Place();
  bar->show();
  bar->raise();
  bar->edit_->setFocus();
  bar->edit_->selectAll();
  bar->Search();
  return bar;
}

void FindBar::Place() {
  const int height = sizeHint().height();
  setGeometry(view_.x(), view_.y() + view_.height() - height, view_.width(), height);
}

void FindBar::Search() {
  MatchCursor found;
  found.Reset(FindText(view_.Session().Term(), edit_->text().toStdU16String()));
  view_.ShowFound(std::move(found));
  ShowCount();
}

void FindBar::Refresh(std::optional<bool> step) {
  MatchCursor found;
  found.Reset(FindText(view_.Session().Term(), edit_->text().toStdU16String()));
  const int count = int(found.Matches().size());
  const int ordinal = view_.Found().Ordinal();
  if (ordinal > 0 && ordinal <= count)
    while (found.Ordinal() != ordinal) found.Step(true);
  if (step) found.Step(*step);
  view_.ShowFound(std::move(found), step.has_value());
  ShowCount();
}

void FindBar::Close() {
  hide();
  view_.EndFind();
  view_.setFocus();
}

QString FindBar::CountText() const { return count_->text(); }

void FindBar::ShowCount() {
  const MatchCursor& found = view_.Found();
  if (edit_->text().isEmpty())
    count_->clear();
  else if (found.Matches().empty())
    count_->setText(QStringLiteral("Not found"));
  else
    count_->setText(QStringLiteral("%1 of %2").arg(found.Ordinal()).arg(found.Matches().size()));
}

bool FindBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &view_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) Place();
  if (watched == edit_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      Refresh(!(key->modifiers() & Qt::ShiftModifier));
      return true;
    }
    if (key->key() == Qt::Key_Escape) {
      Close();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace quill
