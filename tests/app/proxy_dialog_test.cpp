// Connect > Proxy...: the default proxy kept in the settings file (its password never
// there), the dialog's refusals, and connections of the window going through it.
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTabWidget>
#include <QTcpServer>
#include <gtest/gtest.h>

#include "app/proxy_dialog.h"
#include "view/quillmere_telnet.h"
#include "widget_test_support.h"

namespace quill::test {
namespace {

// No test talks to the desktop's keyring: a session bus address that reaches no bus.
[[maybe_unused]] const bool kNoSessionBus = qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");

const QString kProxyKey = QStringLiteral("代理伺服器");

// Opens Connect > Proxy..., types address and password and presses OK; returns the
// error the dialog showed when it stayed open (then cancelled).
QString SetProxy(TTelnetForm& form, const QString& address, const QString& password) {
  QString error;
  OnNextModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<ProxyDialog*>(modal);
    ASSERT_TRUE(dialog);
    dialog->edtAddress->setText(address);
    dialog->edtPassword->setText(password);
    dialog->accept();
    if (dialog->isVisible()) {
      error = dialog->lblError->text();
      dialog->reject();
    }
  });
  form.miConnectProxy->trigger();
  return error;
}

QString ShownAddress(TTelnetForm& form) {
  QString shown;
  OnNextModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<ProxyDialog*>(modal);
    ASSERT_TRUE(dialog);
    shown = dialog->edtAddress->text();
    dialog->reject();
  });
  form.miConnectProxy->trigger();
  return shown;
}

QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(ProxyDialog, TheDefaultProxyRoundTripsThroughTheSettingsWithoutItsPassword) {
  FormFixture fixture;
  auto form = fixture.MakeForm();
  MessageBoxRecorder boxes;  // no keyring: its notice
  EXPECT_EQ(SetProxy(*form, QStringLiteral(" SOCKS5://reader@[::1]:1081/ "), QStringLiteral("hunter2-proxy")), QString());
  EXPECT_EQ(QSettings(fixture.SettingsPath(), QSettings::IniFormat).value(kProxyKey).toString(),
            u"socks5://reader@[::1]:1081");
  EXPECT_FALSE(FileBytes(fixture.SettingsPath()).contains("hunter2-proxy"));
  for (const QString& box : boxes.Boxes()) EXPECT_FALSE(box.contains(u"hunter2-proxy")) << box.toStdString();

  auto again = fixture.MakeForm();  // a new run reads it back
  EXPECT_EQ(ShownAddress(*again), u"socks5://reader@[::1]:1081");
  EXPECT_EQ(SetProxy(*again, QString(), QString()), QString());  // empty: connect directly
  EXPECT_FALSE(QSettings(fixture.SettingsPath(), QSettings::IniFormat).contains(kProxyKey));
  EXPECT_EQ(ShownAddress(*again), QString());
}

TEST(ProxyDialog, RefusesWhatIsNoProxyWithoutRepeatingAPassword) {
  FormFixture fixture;
  auto form = fixture.MakeForm();
  const struct {
    QString address, password, says;
  } cases[] = {
      {"socks5://reader:hunter2-url@h:1080", "", "a proxy password never goes in the proxy address"},
      {"ftp://h", "", "the proxy 'ftp://h' does not start with socks5:// or http://"},
      {"http://h:70000", "", "port from 1 to 65535"},
      {"socks5://h:1080", "hunter2-typed", "a password needs a proxy with a user"},
  };
  for (const auto& c : cases) {
    const QString error = SetProxy(*form, c.address, c.password);
    EXPECT_TRUE(error.contains(c.says)) << c.address.toStdString() << ": " << error.toStdString();
    EXPECT_FALSE(error.contains(u"hunter2")) << error.toStdString();
  }
  EXPECT_FALSE(QSettings(fixture.SettingsPath(), QSettings::IniFormat).contains(kProxyKey));
}

// A proxy that is not there: the window's connections fail with a message naming it,
// never a number without meaning.
TEST(ProxyDialog, ConnectionsOfTheWindowGoThroughTheDefaultProxy) {
  FormFixture fixture;
  QTcpServer closed;  // a port nobody listens on once closed
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
  const QString proxyPort = QString::number(closed.serverPort());
  closed.close();
  auto form = fixture.MakeForm();
  ASSERT_EQ(SetProxy(*form, "http://127.0.0.1:" + proxyPort, QString()), QString());

  const QStringList addresses = {QStringLiteral("127.0.0.1"), QStringLiteral("wss://127.0.0.1:8443/bbs")};
  for (const QString& address : addresses) {
    MessageBoxRecorder boxes;
    form->ConnectFromCommandLine(address);
    ASSERT_TRUE(WaitFor([&] { return !boxes.Boxes().isEmpty(); })) << address.toStdString();
    EXPECT_TRUE(boxes.Boxes().constFirst().contains("through the proxy http://127.0.0.1:" + proxyPort))
        << boxes.Boxes().constFirst().toStdString();
    EXPECT_FALSE(boxes.Boxes().constFirst().contains(u"Unknown Error")) << boxes.Boxes().constFirst().toStdString();
  }
  EXPECT_EQ(form->FirstSession()->CryptType(), TCryptType::WSS);  // the address's scheme decides
  EXPECT_EQ(form->findChild<QTabWidget*>()->tabText(0), u"127.0.0.1");
}

}  // namespace
}  // namespace quill::test
