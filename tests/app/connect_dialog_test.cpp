// The connect dialog, the remote-login dialog, history items and the command line.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <gtest/gtest.h>

#include "app/open_dialog.h"
#include "app/remote_login_dialog.h"
#include "view/quillmere_telnet.h"
#include "widget_test_support.h"

namespace quill::test {
namespace {

QStringList Items(const QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}

// Opens the dialog from the menu, hands it to act (which closes it), and waits.
void WithConnectDialog(TTelnetForm& form, std::function<void(TfrmOpen&)> act) {
  OnNextModal([act = std::move(act)](QWidget* modal) {
    auto* dialog = qobject_cast<TfrmOpen*>(modal);
    ASSERT_TRUE(dialog) << modal->metaObject()->className();
    act(*dialog);
  });
  form.miConnectOpen->trigger();
}

void StoreHistory(const QString& path, const QStringList& entries, const QString& size = QStringLiteral("4")) {
  QSettings raw(path, QSettings::IniFormat);
  raw.setValue(QStringLiteral("歷史數目"), size);
  for (int i = 0; i < entries.size(); ++i) raw.setValue(QStringLiteral("主機地址") + QString::number(i + 1), entries[i]);
}

TEST(ConnectDialog, FirstStartDefaults) {
  FormFixture fixture;
  auto form = fixture.MakeForm();
  WithConnectDialog(*form, [](TfrmOpen& d) {
    EXPECT_EQ(d.windowTitle(), u"Connect");
    EXPECT_EQ(d.size(), QSize(289, 185));
    EXPECT_EQ(d.cbxHostNames->currentText(), u"localhost");
    EXPECT_TRUE(Items(d.cbxHostNames).isEmpty());
    EXPECT_EQ(Items(d.cbxPortName), (QStringList{"Telnet", "SSH", "SSL"}));
    EXPECT_EQ(d.cbxPortName->currentText(), u"Telnet");
    EXPECT_FALSE(d.cbxPortName->isEditable());
    EXPECT_EQ(d.edtPort->text(), u"23");
    EXPECT_EQ(Items(d.cbxTermTypes), (QStringList{"ansi", "scoansi", "ANSIC", "TTY"}));
    EXPECT_EQ(d.cbxTermTypes->currentText(), u"ansi");
    EXPECT_EQ(Items(d.cbxLang), (QStringList{"Big5", "GB2313", "UTF8", "Big5-UAO"}));
    EXPECT_EQ(d.cbxLang->currentText(), u"Big5");
    EXPECT_EQ(d.Button1->text(), u"Connect(C)");
    EXPECT_TRUE(d.Button1->isDefault());
    EXPECT_EQ(d.Button2->text(), u"Cancel");
    const QStringList labels{d.Label1->text(), d.Label2->text(), d.Label3->text(), d.Label4->text()};
    EXPECT_EQ(labels, (QStringList{"Server/Host:", "Port:", "Terminal:", "Language:"}));
    // Tab order: the port edit comes last.
    const std::vector<QWidget*> expected{d.cbxHostNames, d.cbxPortName, d.cbxTermTypes, d.cbxLang,
                                         d.Button1,      d.Button2,     d.edtPort,      d.cbxHostNames};
    std::vector<QWidget*> order{d.cbxHostNames};
    // The focus chain, without the line edits inside the editable boxes.
    for (QWidget* w = d.cbxHostNames->nextInFocusChain(); order.size() < expected.size(); w = w->nextInFocusChain())
      if ((w->focusPolicy() & Qt::TabFocus) && !qobject_cast<QComboBox*>(w->parentWidget())) order.push_back(w);
    EXPECT_EQ(order, expected);
    d.reject();
  });
  EXPECT_EQ(form->FirstSession()->Connected(), false);
}

TEST(ConnectDialog, ListsTheHistoryMostRecentFirst) {
  FormFixture fixture;
  StoreHistory(fixture.SettingsPath(), {"Telnet>alpha:23(vt100,Big5)", "SSH>beta:22(ansi,UTF8)", "Telnet>ALPHA:2323(xterm,GB)"});
  auto form = fixture.MakeForm();
  WithConnectDialog(*form, [](TfrmOpen& d) {
    EXPECT_EQ(d.cbxHostNames->currentText(), u"alpha");
    EXPECT_EQ(Items(d.cbxHostNames), (QStringList{"alpha", "beta"}));
    EXPECT_EQ(Items(d.cbxTermTypes), (QStringList{"ansi", "scoansi", "ANSIC", "TTY", "vt100", "xterm"}));
    EXPECT_EQ(d.cbxTermTypes->currentText(), u"vt100");  // the most recent entry's, parsed first
    EXPECT_EQ(d.cbxPortName->currentText(), u"Telnet");
    EXPECT_EQ(d.edtPort->text(), u"23");
    d.reject();
  });
  EXPECT_EQ(form->HeldParams().FHost, u"alpha");
}

TEST(ConnectDialog, ChangeHandlers) {
  TfrmOpen d;
  // Set-up does not count as a change: the button starts enabled.
  ConnectionParams params;
  QString badPort;
  params.FTerm = QStringLiteral("  ");
  ASSERT_TRUE(d.Fill({}, params, badPort));
  EXPECT_TRUE(d.Button1->isEnabled());
  struct Case {
    const char* host;
    const char* term;
    bool enabled;
  };
  for (const Case& c : {Case{"bbs", "ansi", true}, Case{"  ", "ansi", false}, Case{"bbs", " ", false}, Case{"", "", false},
                        Case{" bbs ", "vt100", true}}) {
    d.cbxHostNames->setEditText(QString::fromUtf8(c.host));
    d.cbxTermTypes->setEditText(QString::fromUtf8(c.term));
    EXPECT_EQ(d.Button1->isEnabled(), c.enabled) << c.host << "|" << c.term;
  }
  // Choosing a port name sets its port; a typed port stays until the next choice.
  struct Choice {
    int index;
    const char* port;
  };
  for (const Choice& c : {Choice{1, "22"}, Choice{2, "443"}, Choice{0, "23"}}) {
    d.cbxPortName->setCurrentIndex(c.index);
    emit d.cbxPortName->activated(c.index);
    EXPECT_EQ(d.edtPort->text(), QString::fromUtf8(c.port));
  }
  d.edtPort->setText(QStringLiteral("2323"));
  d.cbxLang->setEditText(QStringLiteral("UTF8"));
  EXPECT_EQ(d.edtPort->text(), u"2323");
}

TEST(ConnectDialog, TakesTheChoice) {
  struct Case {
    int portName;
    const char* lang;
    TCryptType crypt;
    TLangType expected;
  };
  const Case cases[] = {
      {0, "Big5", TCryptType::NoneCrypt, TLangType::Big5}, {1, "GB2313", TCryptType::SSH, TLangType::GB},
      {2, "UTF8", TCryptType::SSL, TLangType::UTF8},       {0, "utf8", TCryptType::NoneCrypt, TLangType::UTF8},
      {0, "Big5-UAO", TCryptType::NoneCrypt, TLangType::Big5UAO},
      {0, "Latin1", TCryptType::NoneCrypt, TLangType::GB},  // no item chosen: the held one stays
  };
  for (const Case& c : cases) {
    TfrmOpen d;
    d.cbxHostNames->setEditText(QStringLiteral("  host.example  "));
    d.cbxTermTypes->setEditText(QStringLiteral(" vt100"));
    d.cbxPortName->setCurrentIndex(c.portName);
    d.cbxLang->setEditText(QString::fromUtf8(c.lang));
    ConnectionParams params;
    params.FLang = TLangType::GB;
    d.TakeChoice(params);
    EXPECT_EQ(params.FHost, u"host.example");
    EXPECT_EQ(params.FTerm, u"vt100");
    EXPECT_EQ(params.FCrypt, c.crypt) << c.lang;
    EXPECT_EQ(params.FLang, c.expected) << c.lang;
  }
}

TEST(ConnectDialog, LoginComesBeforeThePortCheck) {
  FormFixture fixture;
  auto form = fixture.MakeForm();
  struct Case {
    const char* port;
    bool answerLogin;
  };
  for (const Case& c : {Case{"abc", true}, Case{"70000", true}, Case{"-1", true}, Case{"22", false}}) {
    QStringList seen;
    WithConnectDialog(*form, [&](TfrmOpen& d) {
      d.cbxHostNames->setEditText(QStringLiteral("sshhost"));
      d.cbxPortName->setCurrentIndex(1);
      emit d.cbxPortName->activated(1);
      EXPECT_EQ(d.edtPort->text(), u"22");
      d.edtPort->setText(QString::fromUtf8(c.port));
      OnNextModal([&](QWidget* modal) {
        auto* login = qobject_cast<TRemoteLoginDialog*>(modal);
        ASSERT_TRUE(login);
        seen << login->windowTitle();
        if (!c.answerLogin) {
          login->reject();
          return;
        }
        login->edtUserName->setText(QStringLiteral("guest"));
        OnNextModal([&](QWidget* box) {
          seen << BoxText(box);
          box->close();
        });
        login->accept();
      });
      d.Button1->click();
    });
    const QStringList expected = c.answerLogin ? QStringList{"Remote Login", "Telnet|請輸入正確的port number"}
                                               : QStringList{"Remote Login"};
    EXPECT_EQ(seen, expected) << c.port;
    EXPECT_FALSE(form->FirstSession()->Connected());
    EXPECT_EQ(form->findChild<QTabWidget*>()->tabText(0), u"Not Connect");
    EXPECT_EQ(form->HeldParams().FCrypt, TCryptType::SSH);
    EXPECT_EQ(form->HeldParams().FHost, u"sshhost");
    EXPECT_EQ(form->HeldParams().FPort, 23);  // not taken from a refused port
  }
}

TEST(ConnectDialog, RemoteLoginDialog) {
  TRemoteLoginDialog login(QString{});
  EXPECT_EQ(login.windowTitle(), u"Remote Login");
  QStringList labels;
  for (QLabel* label : login.findChildren<QLabel*>()) labels << label->text();
  EXPECT_TRUE(labels.contains(u"&User Name:"));
  EXPECT_TRUE(labels.contains(u"&Password:"));
  EXPECT_EQ(login.edtUserName->maxLength(), 31);
  EXPECT_EQ(login.edtPassword->maxLength(), 31);
  EXPECT_EQ(login.edtPassword->echoMode(), QLineEdit::Password);
  EXPECT_TRUE(login.edtUserName->text().isEmpty());
  login.edtPassword->setText(QString(40, u'x'));
  EXPECT_EQ(login.Password().size(), 31);
}

TEST(ConnectDialog, AStoredEntryWithABadPortShowsTheErrorAndTheProgramGoesOn) {
  FormFixture fixture;
  StoreHistory(fixture.SettingsPath(), {"Telnet>good:23(ansi,Big5)", "Telnet>bad:2x3(ansi,Big5)", "Telnet>big:70000(ansi,Big5)"});
  auto form = fixture.MakeForm();
  MessageBoxRecorder boxes;
  form->miConnectOpen->trigger();  // every entry is parsed: the dialog does not open
  QList<QAction*> items = form->miConnect->actions();
  ASSERT_EQ(items.size(), 11);
  items[9]->trigger();  // "&2 Telnet>bad:..."
  items[10]->trigger();  // "&3 Telnet>big:70000...": not a 16-bit port
  EXPECT_EQ(boxes.Boxes(), (QStringList{"Telnet|'2x3' is not a valid integer value", "Telnet|'2x3' is not a valid integer value",
                                        "Telnet|請輸入正確的port number"}));
  EXPECT_FALSE(form->FirstSession()->Connected());
  EXPECT_TRUE(form->isEnabled());
}

TEST(ConnectDialog, HistoryItemsConnectAndTheListKeepsItsSize) {
  FormFixture fixture;
  LoopbackHosts hosts;
  const QString port = QString::number(hosts.Port());
  StoreHistory(fixture.SettingsPath(),
               {"Telnet>localhost:" + port + "(vt100,UTF8)", "Telnet>h2:23(ansi,Big5)", "Telnet>h3:23(ansi,Big5)",
                "Telnet>h4:23(ansi,Big5)"});
  auto form = fixture.MakeForm();
  QList<QAction*> items = form->miConnect->actions();
  ASSERT_EQ(items.size(), 12);
  EXPECT_EQ(items[8]->text(), "&1 Telnet>localhost:" + port + "(vt100,UTF8)");
  EXPECT_EQ(items[11]->text(), u"&4 Telnet>h4:23(ansi,Big5)");

  // A fifth host: the oldest entry goes, the new one is first.
  OnNextModal([&](QWidget* modal) {
    auto* d = qobject_cast<TfrmOpen*>(modal);
    d->cbxHostNames->setEditText(QStringLiteral("127.0.0.1"));
    d->edtPort->setText(port);
    d->Button1->click();
  });
  form->miConnectOpen->trigger();
  ASSERT_TRUE(WaitFor([&] { return form->FirstSession()->Connected(); }));
  EXPECT_EQ(form->FirstSession()->TermType(), "vt100");  // the most recent entry's terminal type
  QStringList captions;
  for (QAction* item : form->miConnect->actions().mid(8)) captions << item->text();
  // The language box shows "Big5" whatever the last entry held.
  EXPECT_EQ(captions, (QStringList{"&1 Telnet>127.0.0.1:" + port + "(vt100,Big5)", "&2 Telnet>localhost:" + port + "(vt100,UTF8)",
                                   "&3 Telnet>h2:23(ansi,Big5)", "&4 Telnet>h3:23(ansi,Big5)"}));

  // The second item connects a new tab with that entry's parameters and moves to the
  // front once connected, replacing its twin whatever the case.
  form->miConnect->actions()[9]->trigger();
  ASSERT_TRUE(WaitFor([&] { return form->SlotSession(1) && form->SlotSession(1)->Connected(); }));
  EXPECT_EQ(form->findChild<QTabWidget*>()->tabText(1), u"localhost");
  EXPECT_EQ(form->SlotSession(1)->LangType(), TLangType::UTF8);
  EXPECT_EQ(form->History().constFirst(), "Telnet>localhost:" + port + "(vt100,UTF8)");
  EXPECT_EQ(form->History().size(), 4);
  MessageBoxRecorder boxes;
  form->close();
  QSettings written(fixture.SettingsPath(), QSettings::IniFormat);
  EXPECT_EQ(written.value(QStringLiteral("主機地址1")).toString(), "Telnet>localhost:" + port + "(vt100,UTF8)");
  EXPECT_EQ(written.value(QStringLiteral("主機地址4")).toString(), u"Telnet>h3:23(ansi,Big5)");
}

TEST(ConnectDialog, HistorySizeZeroShowsNoItems) {
  FormFixture fixture;
  StoreHistory(fixture.SettingsPath(), {"Telnet>h1:23(ansi,Big5)"}, QStringLiteral("0"));
  auto form = fixture.MakeForm();
  LoopbackHosts hosts;
  form->FirstSession()->Connect(QStringLiteral("127.0.0.1"), hosts.Port());
  ASSERT_TRUE(WaitFor([&] { return form->FirstSession()->Connected(); }));
  EXPECT_TRUE(form->History().isEmpty());
  EXPECT_EQ(form->miConnect->actions().size(), 7);
  MessageBoxRecorder boxes;
  form->close();
  EXPECT_EQ(QSettings(fixture.SettingsPath(), QSettings::IniFormat).value(QStringLiteral("主機地址1")).toString(),
            u"Telnet>h1:23(ansi,Big5)");
}

TEST(ConnectDialog, CommandLineTakesTheArgumentWholeAsAHostName) {
  FormFixture fixture;
  auto form = fixture.MakeForm();
  MessageBoxRecorder boxes;
  form->ConnectFromCommandLine(QStringLiteral("  127.0.0.1:2323 "));
  EXPECT_EQ(form->HeldParams().FHost, u"127.0.0.1:2323");
  EXPECT_EQ(form->HeldParams().FPort, 23);
  EXPECT_EQ(form->HeldParams().FTerm, u"ansi");
  EXPECT_EQ(form->FirstSession()->TermType(), "ansi");
  ASSERT_TRUE(WaitFor([&] { return !boxes.Boxes().isEmpty(); }, 15000));
  EXPECT_EQ(boxes.Boxes().constFirst(), u"connecting fail|Can't not connecto to server“127.0.0.1:2323”");
  EXPECT_EQ(form->findChild<QTabWidget*>()->tabText(0), u"Not Connect");
}

}  // namespace
}  // namespace quill::test
