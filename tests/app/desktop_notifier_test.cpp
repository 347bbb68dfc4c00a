// Desktop notifications against the notification server of the tests' own
// (tests/interop/window/notification_server.py) on a private session bus:
// desktop_notifier_dbus.sh starts both and names the server's log in QM_NOTIFY_LOG.
#include "app/desktop_notifier.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWidget>
#include <gtest/gtest.h>
#include <unistd.h>

#include "widget_test_support.h"

namespace quill::test {
namespace {

QList<QJsonObject> Notes() {
  QList<QJsonObject> notes;
  QFile log(qEnvironmentVariable("QM_NOTIFY_LOG"));
  if (log.open(QIODevice::ReadOnly))
    for (const QByteArray& line : log.readAll().split('\n'))
      if (!line.isEmpty()) notes << QJsonDocument::fromJson(line).object();
  return notes;
}

void Pick(int id) {
  QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                                                     "org.quillmere.Test", "Invoke");
  call << uint(id);
  QDBusConnection::sessionBus().call(call);
}

// First in this file: the other tests reach the bus themselves.
TEST(DesktopNotifier, IsMadeWithoutReachingTheBus) {
  if (qEnvironmentVariableIsEmpty("QM_NOTIFY_LOG")) GTEST_SKIP() << "run by desktop_notifier_dbus.sh";
  // A connection of its own counts this process's connections on the bus.
  const QDBusConnection probe = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("probe"));
  ASSERT_TRUE(probe.isConnected());
  auto ours = [&] {
    int count = 0;
    for (const QString& name : probe.interface()->registeredServiceNames().value())
      if (name.startsWith(u':') && probe.interface()->servicePid(name).value() == uint(getpid())) ++count;
    return count;
  };
  const int before = ours();
  DesktopNotifier notifier;
  EXPECT_EQ(ours(), before) << "the window's start waited on the bus";
}

TEST(DesktopNotifier, OnePerPageAndPickingOneNamesItsPage) {
  if (qEnvironmentVariableIsEmpty("QM_NOTIFY_LOG")) GTEST_SKIP() << "run by desktop_notifier_dbus.sh";
  QWidget first, second;
  DesktopNotifier notifier;
  QList<QWidget*> activated;
  QObject::connect(&notifier, &DesktopNotifier::Activated, [&](QWidget* page) { activated << page; });
  notifier.Notify(&first, "bbs", "SYSOP: hi");
  ASSERT_TRUE(WaitFor([] { return Notes().size() == 1; }));
  notifier.Notify(&second, "other", "Bell");
  ASSERT_TRUE(WaitFor([] { return Notes().size() == 2; }));
  notifier.Notify(&first, "bbs", "SYSOP: again");
  ASSERT_TRUE(WaitFor([] { return Notes().size() == 3; }));
  const QList<QJsonObject> notes = Notes();
  EXPECT_EQ(notes[0]["summary"].toString(), "bbs");
  EXPECT_EQ(notes[0]["body"].toString(), "SYSOP: hi");
  EXPECT_EQ(notes[0]["actions"].toVariant().toStringList(), (QStringList{"default", "Show"}));
  EXPECT_EQ(notes[0]["replaces"].toInt(), 0);
  EXPECT_EQ(notes[2]["replaces"].toInt(), notes[0]["id"].toInt()) << "the page's notification is replaced";

  Pick(notes[1]["id"].toInt());
  ASSERT_TRUE(WaitFor([&] { return !activated.isEmpty(); }));
  EXPECT_EQ(activated, QList<QWidget*>{&second});
}

}  // namespace
}  // namespace quill::test
