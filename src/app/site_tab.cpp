#include "app/site_tab.h"

#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "app/message_box.h"
#include "sites/reconnect_policy.h"
#include "view/quillmere_telnet.h"

namespace quill {

namespace {

constexpr int kNoticeMs = 15000;

}  // namespace

SiteTab::SiteTab(TQuillmereTelnet& view, Site site, std::optional<std::u16string> password)
    : view_(view), runner_(view.Session(), std::move(site), std::move(password)), bar_(new QLabel(view.parentWidget())) {
  bar_->setObjectName(QStringLiteral("siteBar"));
  bar_->setAutoFillBackground(true);
  bar_->setStyleSheet(QStringLiteral("background: #ffe9a8; color: black; padding: 3px 6px"));
  bar_->setFont(QFont(QStringLiteral("Sans Serif"), 10));
  bar_->hide();
  view.Session().Core().KeepScreenAtEnd(runner_.GetSite().reconnect);
  countdown_.setInterval(1000);
  noticeTime_.setSingleShot(true);
  connect(&countdown_, &QTimer::timeout, this, &SiteTab::Tick);
  connect(&noticeTime_, &QTimer::timeout, this, &SiteTab::HideBar);

  connect(&runner_, &SiteRunner::notice, this, &SiteTab::ShowNotice);
  connect(&runner_, &SiteRunner::reconnectWaiting, this, &SiteTab::ShowWaiting);
  connect(&runner_, &SiteRunner::reconnectCancelled, this,
          [this] { ShowNotice(QStringLiteral("Reconnecting cancelled")); });
  connect(&runner_, &SiteRunner::loggedIn, this, &SiteTab::HideBar);
  connect(&runner_, &SiteRunner::passwordNeeded, this, &SiteTab::AskPassword, Qt::QueuedConnection);
  // After the runner has seen the end: a reconnect under way keeps its own notice.
  connect(&view.Session(), &TelnetSession::disconnected, this, [this] {
    if (!runner_.ReconnectPending()) ShowNotice(QStringLiteral("Disconnected"));
  });
  connect(&view.Session(), &TelnetSession::connected, this, [this] {
    if (countdown_.isActive()) HideBar();
  });
  view.installEventFilter(this);
}

SiteTab::~SiteTab() {
  view_.Session().Core().KeepScreenAtEnd(false);  // the page's next session may be the connect dialog's
  view_.removeEventFilter(this);
  delete bar_;
}

void SiteTab::ShowBar(const QString& text) {
  bar_->setText(VisibleMessage(text));
  const int height = bar_->sizeHint().height();
  bar_->setGeometry(view_.x(), view_.y() + view_.height() - height, view_.width(), height);
  bar_->raise();
  bar_->show();
}

void SiteTab::HideBar() {
  countdown_.stop();
  noticeTime_.stop();
  bar_->hide();
}

void SiteTab::ShowNotice(const QString& line) {
  countdown_.stop();
  ShowBar(line);
  noticeTime_.start(kNoticeMs);
}

void SiteTab::ShowWaiting(int tryNumber, int seconds) {
  noticeTime_.stop();
  tryNumber_ = tryNumber;
  secondsLeft_ = seconds;
  ShowBar(QString::fromStdString(ReconnectNotice(tryNumber_, secondsLeft_)));
  countdown_.start();
}

void SiteTab::Tick() {
  if (!runner_.ReconnectWaiting() || secondsLeft_ <= 1) {
    countdown_.stop();
    if (runner_.ReconnectPending()) ShowBar(QStringLiteral("Reconnecting (try %1)...").arg(tryNumber_));
    return;
  }
  ShowBar(QString::fromStdString(ReconnectNotice(tryNumber_, --secondsLeft_)));
}

bool SiteTab::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &view_ || event->type() != QEvent::KeyPress || !runner_.ReconnectWaiting())
    return QObject::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->modifiers() & ~Qt::KeypadModifier) return false;
  switch (key->key()) {
    case Qt::Key_Escape: runner_.CancelReconnect(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: runner_.RetryNow(); return true;
    default: return false;
  }
}

void SiteTab::AskPassword() {
  QInputDialog query(view_.window());
  query.setWindowTitle(QString::fromStdString(runner_.GetSite().name));
  query.setLabelText(QStringLiteral("Password for %1:").arg(VisibleMessage(QString::fromStdString(runner_.GetSite().user))));
  query.setTextEchoMode(QLineEdit::Password);
  if (auto* edit = query.findChild<QLineEdit*>())
    edit->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
  if (query.exec() != QDialog::Accepted) {
    ShowNotice(QStringLiteral("No password given: log in by hand"));
    return;
  }
  runner_.SupplyPassword(query.textValue().toStdU16String());
  query.setTextValue(QString());
}

}  // namespace quill
