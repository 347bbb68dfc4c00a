#include "app/page_notices.h"

#include <QEvent>
#include <QMainWindow>
#include <QTabBar>
#include <QTabWidget>

#include "app/desktop_notifier.h"
#include "app/page_attention.h"
#include "text/visible_text.h"
#include "view/quillmere_telnet.h"

namespace quill {

namespace {

const QColor kMarkColour(0xd0, 0x30, 0x30);

QString CountSuffix(int count) { return QStringLiteral(" (%1)").arg(count); }

}  // namespace

QString UnmarkedCaption(const QString& caption, int count) {
  const QString suffix = CountSuffix(count);
  return count > 0 && caption.endsWith(suffix) ? caption.chopped(suffix.size()) : caption;
}

PageNotices::PageNotices(QMainWindow* window, QTabWidget* tabs, std::function<bool(const TQuillmereTelnet*)> wanted)
    : QObject(window), window_(window), tabs_(tabs), wanted_(std::move(wanted)), notifier_(new DesktopNotifier(this)) {
  connect(tabs_, &QTabWidget::currentChanged, this, &PageNotices::Unmark);
  connect(notifier_, &DesktopNotifier::Activated, this, &PageNotices::BringToFront);
  window_->installEventFilter(this);
}

void PageNotices::Watch(TQuillmereTelnet* view) {
  connect(new PageAttention(view), &PageAttention::Attention, this, &PageNotices::Attention);
}

void PageNotices::Attention(TQuillmereTelnet* view, const QString& text) {
  QWidget* page = view->parentWidget();
  const int index = tabs_->indexOf(page);
  if (index < 0 || (window_->isActiveWindow() && tabs_->currentIndex() == index)) return;
  if (!wanted_(view)) return;
  int& count = counts_[page];
  const QString caption = UnmarkedCaption(tabs_->tabText(index), count);
  tabs_->setTabText(index, caption + CountSuffix(++count));
  tabs_->tabBar()->setTabTextColor(index, kMarkColour);
  notifier_->Notify(page, caption, QString::fromStdString(VisibleText(text.toStdString())));
}

void PageNotices::Unmark(int index) {
  QWidget* page = tabs_->widget(index);
  const int count = counts_.take(page);
  if (!page || count == 0) return;
  tabs_->setTabText(index, UnmarkedCaption(tabs_->tabText(index), count));
  tabs_->tabBar()->setTabTextColor(index, QColor());
}

void PageNotices::BringToFront(QWidget* page) {
  const int index = tabs_->indexOf(page);
  if (index < 0) return;
  window_->showNormal();
  window_->raise();
  window_->activateWindow();
  tabs_->setCurrentIndex(index);
}

bool PageNotices::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && event->type() == QEvent::ActivationChange && window_->isActiveWindow())
    Unmark(tabs_->currentIndex());
  return QObject::eventFilter(watched, event);
}

}  // namespace quill
