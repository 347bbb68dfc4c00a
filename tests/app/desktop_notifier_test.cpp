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

void CallTestServer(const QString& method, const QVariantList& arguments = {}) {
  QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                                                     "org.quillmere.Test", method);
  call.setArguments(arguments);
  QDBusConnection::sessionBus().call(call);
}

void Pick(int id) { CallTestServer("Invoke", {uint(id)}); }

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
  // Back to back, before any reply: the page's second notification still replaces its
  // first, once the first's id is known.
  notifier.Notify(&first, "bbs", "SYSOP: hi");
  notifier.Notify(&second, "other", "Bell");
  notifier.Notify(&first, "bbs", "SYSOP: again");
  ASSERT_TRUE(WaitFor([] { return Notes().size() == 3; }));
  const QList<QJsonObject> notes = Notes();
  EXPECT_EQ(notes[0]["summary"].toString(), "bbs");
  EXPECT_EQ(notes[0]["body"].toString(), "SYSOP: hi");
  EXPECT_EQ(notes[0]["actions"].toVariant().toStringList(), (QStringList{"default", "Show"}));
  EXPECT_EQ(notes[0]["replaces"].toInt(), 0);
  EXPECT_EQ(notes[2]["body"].toString(), "SYSOP: again");
  EXPECT_EQ(notes[2]["replaces"].toInt(), notes[0]["id"].toInt()) << "the page's notification is replaced";

  Pick(notes[1]["id"].toInt());
  ASSERT_TRUE(WaitFor([&] { return !activated.isEmpty(); }));
  EXPECT_EQ(activated, QList<QWidget*>{&second});
}

TEST(DesktopNotifier, APickThatOvertakesTheNotificationsIdStillNamesItsPage) {
  if (qEnvironmentVariableIsEmpty("QM_NOTIFY_LOG")) GTEST_SKIP() << "run by desktop_notifier_dbus.sh";
  QWidget page;
  DesktopNotifier notifier;
  QList<QWidget*> activated;
  QObject::connect(&notifier, &DesktopNotifier::Activated, [&](QWidget* picked) { activated << picked; });
  CallTestServer("PickNextAtOnce");
  notifier.Notify(&page, "bbs", "SYSOP: hi");
  ASSERT_TRUE(WaitFor([&] { return !activated.isEmpty(); }));
  EXPECT_EQ(activated, QList<QWidget*>{&page});
}

}  // namespace
}  // namespace quill::test
