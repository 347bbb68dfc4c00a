// The site book in the window: the dialog's filter and edits saved to sites.ini, the
// site rules' refusals, an unreadable book left as it is, passwords never in the file,
// and a site opened on a page captioned with its name.
#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/site_book_dialog.h"
#include "app/site_edit_dialog.h"
#include "app/site_passwords.h"
#include "sites/site_address.h"
#include "view/picture_preview.h"
#include "view/quillmere_telnet.h"
#include "widget_test_support.h"

namespace quill::test {
namespace {

// No test talks to the desktop's keyring: a session bus address that reaches no bus.
[[maybe_unused]] const bool kNoSessionBus = qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");

// Runs act on the next modal dialog of that class that opens within 5 s; others are
// left to their own handlers.
template <class Dialog>
void OnNext(std::function<void(Dialog*)> act) {
  auto* timer = new QTimer;
  auto* clock = new QElapsedTimer;
  clock->start();
  QObject::connect(timer, &QTimer::timeout, [timer, clock, act = std::move(act)] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    if (!dialog && clock->elapsed() < 5000) return;
    timer->stop();
    timer->deleteLater();
    delete clock;
    if (dialog) act(dialog);
    else ADD_FAILURE() << "no " << Dialog::staticMetaObject.className() << " opened";
  });
  timer->start(5);
}

// Answers the next question box with button, keeping its text in *text.
void AnswerNext(QMessageBox::StandardButton button, QString* text = nullptr) {
  OnNext<QMessageBox>([button, text](QMessageBox* box) {
    if (text) *text = box->text();
    box->button(button)->click();
  });
}

Site MakeSite(std::string name, std::string address, std::string note = {}) {
  Site site;
  site.name = std::move(name);
  site.address = ParseSiteAddress(address);
  site.note = std::move(note);
  return site;
}

QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class SiteBookDialogTest : public ::testing::Test {
 protected:
  QString Path() const { return fixture_.folder.filePath(QStringLiteral("sites.ini")); }
  void Store(const std::vector<Site>& sites) {
    SiteBook book;
    for (const Site& site : sites) book.Add(site, false);
    ASSERT_EQ(SiteStore(Path()).Save(book), QString());
  }
  QStringList Names() const {
    const SiteStore::Loaded loaded = SiteStore(Path()).Load();
    EXPECT_EQ(loaded.error, QString());
    QStringList names;
    for (const SiteRecord& record : loaded.book.Records()) names << QString::fromStdString(record.site.name);
    return names;
  }
  std::unique_ptr<SiteBookDialog> Open() {
    return std::make_unique<SiteBookDialog>(nullptr, SiteStore(Path()), passwords_);
  }
  // A row shows the name, then the address after four blanks.
  static QString RowName(const SiteBookDialog& dialog, int row) {
    return dialog.lstSites->item(row)->text().section(QStringLiteral("    "), 0, 0);
  }
  static QStringList Shown(const SiteBookDialog& dialog) {
    QStringList shown;
    for (int row = 0; row < dialog.lstSites->count(); ++row)
      if (!dialog.lstSites->item(row)->isHidden()) shown << RowName(dialog, row);
    return shown;
  }
  static void Select(SiteBookDialog& dialog, const QString& name) {
    for (int row = 0; row < dialog.lstSites->count(); ++row)
      if (RowName(dialog, row) == name) dialog.lstSites->setCurrentRow(row);
  }
  // Fills the next site form with fields (key, text; "on"/"off" for a check box) and
  // a password, presses OK, and records the error it shows ("" when it closed).
  void FillNextForm(std::vector<std::pair<std::string, QString>> fields, QString password = {},
                    bool cancelIfRefused = true) {
    OnNext<SiteEditDialog>([this, fields = std::move(fields), password, cancelIfRefused](SiteEditDialog* form) {
      for (const auto& [key, text] : fields) {
        if (key == "proxy-password") {
          form->edtProxyPassword->setText(text);
          continue;
        }
        QWidget* editor = form->Field(key);
        if (auto* edit = qobject_cast<QLineEdit*>(editor)) edit->setText(text);
        else if (auto* box = qobject_cast<QComboBox*>(editor)) box->setCurrentText(text);
        else qobject_cast<QCheckBox*>(editor)->setChecked(text == u"on");
      }
      form->edtPassword->setText(password);
      form->accept();
      formError_ = form->isVisible() ? form->lblError->text() : QString();
      if (form->isVisible() && cancelIfRefused) form->reject();
    });
  }

  FormFixture fixture_;
  QStringList notices_;
  SitePasswords passwords_{[this](const QString& notice) { notices_ << notice; }};
  QString formError_;
};

TEST_F(SiteBookDialogTest, TheFilterShowsMatchingSitesAndEnterPicksTheFirst) {
  Store({MakeSite("PTT", "telnet://ptt.cc"), MakeSite("Dr. BBS", "ssh://bbs@drbbs.example:2222", "school"),
         MakeSite("ptt2", "telnets://ptt2.cc")});
  auto dialog = Open();
  EXPECT_EQ(dialog->LoadError(), QString());
  EXPECT_EQ(Shown(*dialog), (QStringList{"PTT", "Dr. BBS", "ptt2"}));
  const struct {
    const char* filter;
    QStringList shown;
  } cases[] = {{"PT", {"PTT", "ptt2"}}, {"drbbs", {"Dr. BBS"}}, {"SCHOOL", {"Dr. BBS"}}, {"ptt2", {"ptt2"}}, {"nothing", {}}};
  for (const auto& c : cases) {
    dialog->edtFilter->setText(QString::fromUtf8(c.filter));
    EXPECT_EQ(Shown(*dialog), c.shown) << c.filter;
  }
  dialog->edtFilter->setText(QStringLiteral("2"));
  dialog->show();
  QTest::keyClick(dialog->edtFilter, Qt::Key_Return);
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(dialog->Chosen().name, "ptt2");
  EXPECT_EQ(dialog->Chosen().address.protocol, SiteProtocol::Telnets);
}

TEST_F(SiteBookDialogTest, EditsAreSavedInTheBooksOrder) {
  Store({MakeSite("one", "telnet://one.example"), MakeSite("two", "telnet://two.example")});
  auto dialog = Open();

  FillNextForm({{"name", "three"}, {"address", "ssh://me@three.example:2022"}, {"lang", "utf8"},
                {"double-byte-cursor", "on"}, {"term", "vt100"}, {"user", "me"}, {"post-login", "q\\r"},
                {"login-steps", "expect:ID:|send:me\\r"}, {"dup-login", "kick"}, {"anti-idle", "60"}, {"anti-idle-text", "\\e[A"}, {"reconnect", "on"},
                {"resume", "off"}, {"preview", "off"}, {"mouse", "on"}, {"dim-ids", "spam1"},
                {"highlight", "pal\\n/^x/"}, {"notify", "off"}, {"note", "a note"}});
  dialog->AddSite();
  EXPECT_EQ(formError_, QString());
  ASSERT_EQ(Names(), (QStringList{"one", "two", "three"}));
  Site three = MakeSite("three", "ssh://me@three.example:2022", "a note");
  three.lang = TLangType::UTF8;
  three.doubleByteCursor = true;
  three.termType = "vt100";
  three.user = "me";
  three.postLogin = u"q\r";
  three.loginSteps = {{LoginStepSpec::Kind::Expect, u"ID:"}, {LoginStepSpec::Kind::Send, u"me\r"}};
  three.dupLogin = DupLogin::Kick;
  three.antiIdleSeconds = 60;
  three.antiIdleText = u"\x1b[A";
  three.reconnect = true;
  three.resume = false;
  three.preview = false;
  three.mouse = true;
  three.dimIds = u"spam1";
  three.highlights = u"pal\n/^x/";
  three.notify = false;
  EXPECT_EQ(SiteStore(Path()).Load().book.Records()[2].site, three) << "every field of the form reaches the file";

  Select(*dialog, "one");
  FillNextForm({{"name", "first"}});
  dialog->EditSite();
  EXPECT_EQ(Names(), (QStringList{"first", "two", "three"})) << "an edit keeps the site's place";

  Select(*dialog, "first");
  FillNextForm({});
  dialog->DuplicateSite();
  EXPECT_EQ(Names(), (QStringList{"first", "first (2)", "two", "three"})) << "a copy goes after its original";

  Select(*dialog, "three");
  dialog->MoveSite(-1);
  dialog->MoveSite(-1);
  EXPECT_EQ(Names(), (QStringList{"first", "three", "first (2)", "two"}));
  dialog->MoveSite(1);
  EXPECT_EQ(Names(), (QStringList{"first", "first (2)", "three", "two"}));
  Select(*dialog, "first");
  dialog->MoveSite(-1);  // the top stays the top
  EXPECT_EQ(Names(), (QStringList{"first", "first (2)", "three", "two"}));

  Select(*dialog, "first (2)");
  AnswerNext(QMessageBox::Yes);
  dialog->DeleteSite();
  EXPECT_EQ(Names(), (QStringList{"first", "three", "two"}));
  EXPECT_EQ(Shown(*dialog), Names());

  const QString exported = fixture_.folder.filePath(QStringLiteral("exported.ini"));
  dialog->ExportTo(exported);
  Select(*dialog, "two");
  AnswerNext(QMessageBox::Yes);
  dialog->DeleteSite();
  AnswerNext(QMessageBox::No);
  dialog->ImportFrom(exported);  // every name clashes but "two": nothing comes in without Yes
  EXPECT_EQ(Names(), (QStringList{"first", "three"}));
  AnswerNext(QMessageBox::Yes);
  dialog->ImportFrom(exported);
  EXPECT_EQ(Names(), (QStringList{"first", "three", "two"}));
  EXPECT_EQ(dialog->lblStatus->text(), u"Imported 1 site(s), replaced 2.");
}

TEST_F(SiteBookDialogTest, AValueThatBreaksASiteRuleIsRefusedWithItsText) {
  Store({MakeSite("PTT", "telnet://ptt.cc"), MakeSite("other", "telnet://other.example")});
  const QByteArray before = Bytes(Path());
  auto dialog = Open();
  const struct {
    std::vector<std::pair<std::string, QString>> fields;
    const char* says;
  } cases[] = {
      {{{"name", "new"}, {"address", "gopher://host"}}, "the address 'gopher://host' does not start with"},
      {{{"name", "new"}, {"address", "telnet://host:70000"}}, "port"},
      {{{"name", "new"}, {"address", ""}}, "address"},
      {{{"name", "  "}, {"address", "telnet://host"}}, "name"},
      {{{"name", "ptt"}, {"address", "telnet://host"}}, "a site called 'PTT' is in the book already"},
      {{{"name", "new"}, {"address", "telnet://host"}, {"term", "vt 100"}}, "term"},
      {{{"name", "new"}, {"address", "telnet://host"}, {"anti-idle", "ten"}}, "anti-idle"},
      {{{"name", "new"}, {"address", "telnet://host"}, {"post-login", "\\q"}}, "post-login"},
      {{{"name", "new"}, {"address", "telnet://host"}, {"login-steps", "send:a|password"}},
       "login-steps: step 2 (password) does not follow an expect step"},
      {{{"name", "new"}, {"address", "telnet://host"}, {"origin", "https://host"}},
       "origin goes with ws:// and wss:// addresses only"},
      {{{"name", "new"}, {"address", "ws://host/bbs"}, {"proxy", "socks5://me:pw@proxy"}},
       "proxy: a proxy password never goes in the proxy address"},
      {{{"name", "new"}, {"address", "ws://host/bbs"}, {"proxy", "socks5://proxy"}, {"proxy-password", "pw"}},
       "a proxy password needs a proxy with a user"},
  };
  for (const auto& c : cases) {
    FillNextForm(c.fields);
    dialog->AddSite();
    EXPECT_TRUE(formError_.contains(QString::fromUtf8(c.says))) << c.says << ": [" << formError_.toStdString() << "]";
  }
  Select(*dialog, "other");
  FillNextForm({{"name", "PTT"}});
  dialog->EditSite();
  EXPECT_EQ(formError_, u"a site called 'PTT' is in the book already") << "a rename onto another site";
  EXPECT_EQ(Bytes(Path()), before) << "nothing refused reaches the file";
}

TEST_F(SiteBookDialogTest, AnUnreadableBookIsReportedAndLeftByteForByteUntilTheReaderAgrees) {
  const QByteArray corrupt("[site1\nname=x\n\xff\xfe", 16);
  QFile file(Path());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(corrupt);
  file.close();
  auto dialog = Open();
  EXPECT_TRUE(dialog->LoadError().contains(Path())) << dialog->LoadError().toStdString();
  EXPECT_TRUE(dialog->lblStatus->text().startsWith(dialog->LoadError()));
  EXPECT_EQ(dialog->lstSites->count(), 0);

  QString question;
  AnswerNext(QMessageBox::No, &question);
  FillNextForm({{"name", "new"}, {"address", "telnet://host"}});
  dialog->AddSite();
  EXPECT_TRUE(question.contains(Path() + " could not be read")) << question.toStdString();
  EXPECT_EQ(Bytes(Path()), corrupt);
  EXPECT_EQ(dialog->lstSites->count(), 0);
  dialog->reject();
  EXPECT_EQ(Bytes(Path()), corrupt) << "closing writes nothing";

  auto again = Open();
  AnswerNext(QMessageBox::Yes);
  FillNextForm({{"name", "new"}, {"address", "telnet://host"}});
  again->AddSite();
  EXPECT_EQ(Names(), QStringList{"new"}) << "saved once the reader agreed";
}

TEST_F(SiteBookDialogTest, APasswordNeverReachesTheFileAndNoKeyringIsToldOnce) {
  auto dialog = Open();
  const QString secret = QStringLiteral("s3cret-Passw0rd");
  FillNextForm({{"name", "PTT"}, {"address", "telnet://ptt.cc"}, {"user", "reader"}}, secret);
  dialog->AddSite();
  FillNextForm({{"name", "PTT2"}, {"address", "telnet://ptt2.cc"}}, secret);
  dialog->AddSite();
  FillNextForm({{"name", "WS"}, {"address", "wss://bbs.example:8443/bbs"}, {"origin", "https://bbs.example"},
                {"proxy", "socks5://reader@127.0.0.1:1080"}, {"proxy-password", secret}});
  dialog->AddSite();
  EXPECT_EQ(formError_, QString());
  EXPECT_EQ(Names(), (QStringList{"PTT", "PTT2", "WS"}));
  const Site ws = SiteStore(Path()).Load().book.Records()[2].site;
  EXPECT_EQ(ws.address.path, "/bbs");
  EXPECT_EQ(ws.origin, "https://bbs.example");
  EXPECT_EQ(ws.proxy, (ProxyAddress{ProxyAddress::Kind::Socks5, "reader", "127.0.0.1", 1080}));
  EXPECT_FALSE(Bytes(Path()).contains(secret.toUtf8()));
  EXPECT_EQ(notices_, QStringList{QString::fromLatin1(kNoKeyringNotice)});
  EXPECT_EQ(passwords_.Read(QStringLiteral("PTT")), std::nullopt);
}

TEST_F(SiteBookDialogTest, EnterInTheDialogOpensTheSiteOnAPageCaptionedWithItsName) {
  LoopbackHosts hosts;
  Site site = MakeSite("My BBS", "telnet://127.0.0.1:" + std::to_string(hosts.Port()));
  site.lang = TLangType::UTF8;
  site.termType = "vt100";
  site.doubleByteCursor = true;
  site.preview = false;
  Store({MakeSite("other", "telnet://other.example"), site});
  auto form = fixture_.MakeForm();
  auto* tabs = form->findChild<QTabWidget*>();
  form->FirstSession()->Connect(QStringLiteral("127.0.0.1"), hosts.Port());  // the active page is busy
  ASSERT_TRUE(WaitFor([&] { return form->FirstSession()->Connected(); }));
  const QStringList history = form->History();

  OnNext<SiteBookDialog>([](SiteBookDialog* dialog) {
    dialog->edtFilter->setText(QStringLiteral("my"));
    QTest::keyClick(dialog->edtFilter, Qt::Key_Return);
  });
  form->miConnectSiteBook->trigger();
  ASSERT_TRUE(WaitFor([&] { return form->SlotSession(1) && form->SlotSession(1)->Connected(); }));
  EXPECT_EQ(tabs->currentIndex(), 1);
  EXPECT_EQ(tabs->tabText(1), u"My BBS");
  EXPECT_EQ(form->SlotSession(1)->LangType(), TLangType::UTF8);
  EXPECT_EQ(form->SlotSession(1)->TermType(), "vt100");
  EXPECT_TRUE(form->SlotSession(1)->DoubleByteCursor());
  EXPECT_FALSE(form->SlotSession(1)->Preview().SiteAllows());
  EXPECT_TRUE(form->FirstSession()->Preview().SiteAllows());
  EXPECT_EQ(form->History(), history) << "the host history is the connect dialog's";
  EXPECT_EQ(hosts.Accepted(), 2);
  MessageBoxRecorder boxes;
  form->close();
}

TEST_F(SiteBookDialogTest, TheCommandLineOpensASiteOnTheFirstPageOrSaysItIsUnknown) {
  LoopbackHosts hosts;
  Store({MakeSite("Home", "telnet://127.0.0.1:" + std::to_string(hosts.Port()))});
  auto form = fixture_.MakeForm();
  {
    MessageBoxRecorder boxes;
    EXPECT_FALSE(form->ConnectSiteFromCommandLine(QStringLiteral("nowhere")));
    ASSERT_TRUE(WaitFor([&] { return !boxes.Boxes().isEmpty(); }));
    EXPECT_EQ(boxes.Boxes(), QStringList{"QuillmereTelnet|No site called 'nowhere' in the site book " + Path() + "."});
  }
  EXPECT_TRUE(form->ConnectSiteFromCommandLine(QStringLiteral("home")));
  ASSERT_TRUE(WaitFor([&] { return form->FirstSession()->Connected(); }));
  EXPECT_EQ(form->findChild<QTabWidget*>()->tabText(0), u"Home");
  MessageBoxRecorder boxes;
  form->close();
}

}  // namespace
}  // namespace quill::test
