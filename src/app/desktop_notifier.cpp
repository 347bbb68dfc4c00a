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
  const uint replaces = pages_.key(page, 0);
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
  call << QStringLiteral("QuillmereTelnet") << replaces << QStringLiteral("quillmere") << summary << body
       << QStringList{QStringLiteral("default"), tr("Show")}
       << QVariantMap{{QStringLiteral("desktop-entry"), QStringLiteral("quillmere")}} << -1;
  auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, page = QPointer<QWidget>(page)] {
    watcher->deleteLater();
    const QDBusPendingReply<uint> reply = *watcher;
    if (reply.isValid() && page) pages_.insert(reply.value(), page);
  });
}

void DesktopNotifier::ActionInvoked(uint id, const QString& action) {
  const QPointer<QWidget> page = pages_.value(id);
  if (action == QStringLiteral("default") && page) emit Activated(page);
}

void DesktopNotifier::Closed(uint id, uint) { pages_.remove(id); }

}  // namespace quill
