#include "app/desktop_notifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>
#include <QWidget>

namespace quill {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

}  // namespace

DesktopNotifier::DesktopNotifier(QObject* parent) : QObject(parent) {}

// The bus only once there is something to show: reaching it at the window's start held
// the first screen back (without a bus, libdbus even tries to launch one), and the
// server's signals are about our notifications alone.
void DesktopNotifier::Subscribe() {
  if (subscribed_) return;
  subscribed_ = true;
  QDBusConnection bus = QDBusConnection::sessionBus();
  bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
              SLOT(ActionInvoked(uint,QString)));
  bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this, SLOT(Closed(uint,uint)));
}

void DesktopNotifier::Notify(QWidget* page, const QString& summary, const QString& body) {
  Subscribe();
  if (sending_.contains(page))
    later_.insert(page, {summary, body});
  else
    Send(page, summary, body);
}

void DesktopNotifier::Send(QWidget* page, const QString& summary, const QString& body) {
  const uint replaces = pages_.key(page, 0);
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
  call << QStringLiteral("QuillmereTelnet") << replaces << QStringLiteral("quillmere") << summary << body
       << QStringList{QStringLiteral("default"), tr("Show")}
       << QVariantMap{{QStringLiteral("desktop-entry"), QStringLiteral("quillmere")}} << -1;
  auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
  sending_.insert(page);
  // key only names the page in the hashes: it may be gone by the reply.
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [this, watcher, key = static_cast<const QWidget*>(page), page = QPointer<QWidget>(page)] {
            watcher->deleteLater();
            sending_.remove(key);
            const bool waiting = later_.contains(key);
            const Note next = later_.take(key);
            const QDBusPendingReply<uint> reply = *watcher;
            const bool picked = reply.isValid() && earlyPicks_.removeAll(reply.value()) > 0;
            if (sending_.isEmpty()) earlyPicks_.clear();
            if (!page) return;
            if (reply.isValid()) pages_.insert(reply.value(), page);
            if (picked) emit Activated(page);
            if (waiting) Send(page, next.summary, next.body);
          });
}

void DesktopNotifier::ActionInvoked(uint id, const QString& action) {
  if (action != QStringLiteral("default")) return;
  if (const QPointer<QWidget> page = pages_.value(id)) {
    emit Activated(page);
  } else if (!sending_.isEmpty() && !earlyPicks_.contains(id)) {
    earlyPicks_ << id;
  }
}

void DesktopNotifier::Closed(uint id, uint) { pages_.remove(id); }

}  // namespace quill
