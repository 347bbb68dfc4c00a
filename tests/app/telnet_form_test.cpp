// The main window: start-up state, menus, session tabs and their events.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <gtest/gtest.h>

#include "app/about_box.h"
#include "app/message_box.h"
#include "app/open_dialog.h"
#include "app/shell_fonts.h"
#include "sitebook/site_book.h"
#include "sitebook/site_store.h"
#include "sites/site_address.h"
#include "view/quillmere_telnet.h"
#include "widget_test_support.h"

namespace quill::test {
namespace {

QTabWidget* Tabs(TTelnetForm& form) { return form.findChild<QTabWidget*>(QStringLiteral("PageExtControl1")); }

QStringList MenuCaptions(QMenu* menu) {
  QStringList captions;
  for (QAction* action : menu->actions()) captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
  return captions;
}

// Connects the active page's session to port through the connect dialog.
void ConnectThroughDialog(TTelnetForm& form, const QString& host, quint16 port) {
  OnNextModal([host, port](QWidget* modal) {
    auto* dialog = qobject_cast<TfrmOpen*>(modal);
    ASSERT_TRUE(dialog);
    dialog->cbxHostNames->setEditText(host);
    dialog->edtPort->setText(QString::number(port));
    dialog->Button1->click();
  });
  form.miConnectOpen->trigger();
}

TEST(TelnetForm, FirstStartShowsTheDesignState) {
  FormFixture fixture;
  auto form = fixture.MakeForm();
  EXPECT_EQ(form->windowTitle(), u"QuillmereTelnet ver:1.0.5");
  ASSERT_EQ(Tabs(*form)->count(), 1);
  EXPECT_EQ(Tabs(*form)->tabText(0), u"Not Connect");
  EXPECT_EQ(form->CurrentSession(), form->FirstSession());
  TQuillmereTelnet* first = form->FirstSession();
  EXPECT_EQ(first->font().family(), u"Fixedsys");
  EXPECT_EQ(first->font().pixelSize(), 16);
  EXPECT_EQ(first->CaretStyle(), TCaretStyle::csLine);
  EXPECT_FALSE(first->AutoWrap());
  EXPECT_FALSE(first->LocalEcho());
  EXPECT_EQ(first->LogType(), kAllLogTypes);
  EXPECT_EQ(form->HeldParams().FPort, 23);
  // The documents folder: the program's own folder is not writable once installed.
  EXPECT_EQ(form->LogFileSuggestion(),
            QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(QStringLiteral("Telnet.log")));

  EXPECT_EQ(MenuCaptions(form->miConnect),
            (QStringList{"Remote Server&R)...", "Site &Book...", "Pr&oxy...", "Play Recording(&P)...", "Disconnect(&D)", "-", "Exit(&X)"}));
  EXPECT_EQ(form->miConnectExit->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F4));
  EXPECT_EQ(MenuCaptions(form->miEdit),
            (QStringList{"Copy(&C)", "Past(&V)", "Select All(&A)", "Copy with C&olours", "-", "&Find...",
                         "E&xport Screen...", "&Reader Lists...", "-", "Change Tab Name", "Big5<-->GB Translate"}));
  EXPECT_EQ(MenuCaptions(form->miTerm), (QStringList{"Cursor Style(&C)", "Character Set", "Local Echo", "Auto Wrap", "Double-byte Cursor", "Picture Preview(&P)",
                                                     "&Mouse Browsing", "-", "Zoom In(&I)", "Zoom Out(&O)", "Actual Size(&A)", "Scale to Window(&W)", "-",
                                                     "Start Recording(&L)...", "Stop Recording(&S)", "Record Session(&R)...",
                                                     "Stop Recording Session(&T)", "Record Typed Keys Too(&K)", "Dump Buffer"}));
  EXPECT_EQ(MenuCaptions(form->miTermCaretLine->menu() ? form->miTermCaretLine->menu() : qobject_cast<QMenu*>(form->miTermCaretLine->parent())),
            (QStringList{"Under Line(&L)", "Block(&B)", "Font(&F)"}));
  EXPECT_EQ(MenuCaptions(qobject_cast<QMenu*>(form->UTF81->parent())), (QStringList{"UTF-8", "Big5", "GB", "Big5-UAO"}));
  EXPECT_EQ(MenuCaptions(form->miHelp), (QStringList{"Topic(H)", "-", "About(&A)..."}));
  // The Terminal menu's last four items show once the settings are loaded.
  for (QAction* item : {form->miTermLine, form->miTermStartLog, form->miTermStopLog, form->DumpBuffer1})
    EXPECT_TRUE(item->isVisible()) << item->objectName().toStdString();
  EXPECT_TRUE(form->miTermCaretLine->isChecked());
  EXPECT_FALSE(form->miTermCaretBlock->isChecked());
  for (QAction* item : {form->UTF81, form->Big51, form->GB1, form->Big5UAO1, form->DoubleByteCursor1, form->MouseBrowsing1})
    EXPECT_FALSE(item->isChecked());
  EXPECT_FALSE(first->MouseBrowsing());
  EXPECT_TRUE(form->N1->icon().isNull());
  EXPECT_TRUE(form->N2->icon().isNull());
  EXPECT_FALSE(form->miConnectClose->isEnabled());
  EXPECT_FALSE(form->miTermStopLog->isEnabled());
}

// A screen reader names each terminal after its page, so pages can be told apart.
TEST(TelnetForm, ScreenReadersNameEachTerminalAfterItsPage) {
  FormFixture fixture;
  auto form = fixture.MakeForm();
  TQuillmereTelnet* second = form->NewSessionTab();
  ASSERT_TRUE(second);
  Tabs(*form)->setTabText(Tabs(*form)->indexOf(second->parentWidget()), QStringLiteral("&ptt"));
  auto name = [](TQuillmereTelnet* view) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(view);
    return iface ? iface->text(QAccessible::Name) : QString();
  };
  EXPECT_EQ(name(form->FirstSession()), u"Terminal: Not Connect");
  EXPECT_EQ(name(second), u"Terminal: ptt");
}

TEST(TelnetForm, TheFirstPageShowsHowToReachASiteUntilItConnects) {
  FormFixture fixture;
  auto form = fixture.MakeForm();
  form->show();
  TQuillmereTelnet* first = form->FirstSession();
  QPointer<QLabel> hint;
  ASSERT_TRUE(WaitFor([&] { return bool(hint = first->findChild<QLabel*>(QStringLiteral("WelcomeHint"))); }));
  EXPECT_TRUE(hint->isVisibleTo(first));
  EXPECT_TRUE(hint->text().contains(QStringLiteral("Site Book...</b> (Alt+C, B)")));
  EXPECT_TRUE(hint->text().contains(QStringLiteral("(Alt+C, R)")));
  // It never takes a click or a key from the terminal, and covers it whatever its size.
  EXPECT_TRUE(hint->testAttribute(Qt::WA_TransparentForMouseEvents));
  EXPECT_EQ(hint->focusPolicy(), Qt::NoFocus);
  first->setFont(ShellFont(QStringLiteral("Fixedsys"), 24));
  EXPECT_EQ(hint->geometry(), first->rect());

  LoopbackHosts hosts;
  first->Connect(QStringLiteral("127.0.0.1"), hosts.Port());
  ASSERT_TRUE(WaitFor([&] { return first->Connected(); }));
  EXPECT_TRUE(WaitFor([&] { return hint.isNull(); }));
  MessageBoxRecorder boxes;
  form->close();
}

// Sees any event to a widget named WelcomeHint: its making sends it some.
struct HintWatch : QObject {
  HintWatch() { qApp->installEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent*) override {
    seen = seen || watched->objectName() == QLatin1String("WelcomeHint");
    return false;
  }
  bool seen = false;
};

// Opened on a host from the command line, the first page connects at once: the hint
// never reaches its first screen, which shows the host's instead.
TEST(TelnetForm, APageOpenedFromTheCommandLineShowsNoHint) {
  LoopbackHosts hosts;
  const QString address = QStringLiteral("127.0.0.1:%1").arg(hosts.Port());
  for (const bool bySite : {false, true}) {
    FormFixture fixture;
    if (bySite) {
      SiteBook book;
      Site site;
      site.name = "loop";
      site.address = ParseSiteAddress("telnet://" + address.toStdString());
      book.Add(site, false);
      ASSERT_EQ(SiteStore(fixture.folder.filePath(QStringLiteral("sites.ini"))).Save(book), QString());
    }
    // Not even made: its text's layout cost the first screen.
    HintWatch made;
    auto form = fixture.MakeForm();
    form->show();
    TQuillmereTelnet* first = form->FirstSession();
    if (bySite)
      form->ConnectSitesFromCommandLine({QStringLiteral("loop")});
    else
      form->ConnectFromCommandLine(QStringLiteral("telnet://") + address);
    EXPECT_EQ(first->findChild<QLabel*>(QStringLiteral("WelcomeHint")), nullptr) << bySite;
    EXPECT_TRUE(WaitFor([&] { return first->Connected(); })) << bySite;
    EXPECT_FALSE(made.seen) << bySite;
    MessageBoxRecorder boxes;
    form->close();
  }
}

TEST(TelnetForm, WindowHoldsTheWholeTerminalWhateverItsFont) {
  FormFixture fixture;
  auto form = fixture.MakeForm();
  form->show();
  for (int pixels : {16, 24, 12}) {
    QFont font(QStringLiteral("細明體"));
    font.setPixelSize(pixels);
    form->FirstSession()->setFont(font);
    QApplication::processEvents();
    const QRect terminal(form->FirstSession()->mapTo(form.get(), QPoint(0, 0)), form->FirstSession()->size());
    EXPECT_TRUE(form->rect().contains(terminal)) << pixels << " px";
    // No more than the page margin, the tab row and the menu bar around it.
    EXPECT_LT(form->width() - terminal.width(), 40) << pixels << " px";
    EXPECT_LT(form->height() - terminal.height(), 120) << pixels << " px";
  }
}

TEST(TelnetForm, MenusRecomputeTheirStatesWhenOpened) {
  FormFixture fixture;
  auto form = fixture.MakeForm();
  LoopbackHosts hosts;
  emit form->miConnect->aboutToShow();
  EXPECT_FALSE(form->miConnectClose->isEnabled());
  // Still connecting: Disconnect stays disabled.
  form->FirstSession()->Connect(QStringLiteral("127.0.0.1"), hosts.Port());
  emit form->miConnect->aboutToShow();
  EXPECT_FALSE(form->miConnectClose->isEnabled());
  ASSERT_TRUE(WaitFor([&] { return form->FirstSession()->Connected(); }));
  emit form->miConnect->aboutToShow();
  EXPECT_TRUE(form->miConnectClose->isEnabled());

  QApplication::clipboard()->clear();
  emit form->miEdit->aboutToShow();
  EXPECT_FALSE(form->miEditCopy->isEnabled());
  EXPECT_FALSE(form->miEditPaste->isEnabled());
  form->miEditSelectAll->trigger();
  QApplication::clipboard()->setText(QStringLiteral("paste me"));
  emit form->miEdit->aboutToShow();
  EXPECT_TRUE(form->miEditCopy->isEnabled());
  EXPECT_TRUE(form->miEditPaste->isEnabled());

  emit form->miTerm->aboutToShow();
  EXPECT_TRUE(form->miTermStartLog->isEnabled());
  EXPECT_FALSE(form->miTermStopLog->isEnabled());
  QTemporaryDir logs;
  form->FirstSession()->StartLog(logs.filePath(QStringLiteral("a.log")).toStdString());
  emit form->miTerm->aboutToShow();
  EXPECT_FALSE(form->miTermStartLog->isEnabled());
  EXPECT_TRUE(form->miTermStopLog->isEnabled());
  form->miTermStopLog->trigger();
  EXPECT_FALSE(form->FirstSession()->IsLogging());
  MessageBoxRecorder boxes;  // the disconnect at close
  form->close();
}

TEST(TelnetForm, TerminalSwitchesActOnTheActivePageAndShowTheirPictures) {
  FormFixture fixture;
  auto form = fixture.MakeForm();
  TQuillmereTelnet* first = form->FirstSession();
  form->N1->trigger();
  EXPECT_TRUE(first->LocalEcho());
  const QImage tick = form->N1->icon().pixmap(16, 16).toImage();
  form->N1->trigger();
  EXPECT_FALSE(first->LocalEcho());
  const QImage cross = form->N1->icon().pixmap(16, 16).toImage();
  EXPECT_NE(tick, cross);
  // Green disc for on, red for off, each with white strokes.
  EXPECT_GT(QColor(tick.pixel(2, 8)).green(), 100);
  EXPECT_GT(QColor(cross.pixel(2, 8)).red(), 150);
  form->N2->trigger();
  EXPECT_TRUE(first->AutoWrap());
  EXPECT_EQ(form->N2->icon().pixmap(16, 16).toImage(), tick);

  form->GB1->trigger();
  EXPECT_EQ(first->LangType(), TLangType::GB);
  form->UTF81->trigger();
  EXPECT_EQ(first->LangType(), TLangType::UTF8);
  EXPECT_TRUE(form->UTF81->isChecked());
  EXPECT_FALSE(form->GB1->isChecked());
  form->Big5UAO1->trigger();
  EXPECT_EQ(first->LangType(), TLangType::Big5UAO);
  EXPECT_TRUE(form->Big5UAO1->isChecked());
  EXPECT_FALSE(form->UTF81->isChecked());
  form->Big5GB2->trigger();
  EXPECT_TRUE(first->ChineseTrans());

  form->miTermCaretBlock->trigger();
  EXPECT_EQ(first->CaretStyle(), TCaretStyle::csBlock);
  EXPECT_TRUE(form->miTermCaretBlock->isChecked());
  EXPECT_FALSE(form->miTermCaretLine->isChecked());
  form->miTermCaretLine->trigger();
  EXPECT_EQ(first->CaretStyle(), TCaretStyle::csLine);
}

TEST(TelnetForm, ConnectionsFillTabsInSlotOrder) {
  FormFixture fixture;
  auto form = fixture.MakeForm();
  LoopbackHosts hosts;
  ConnectThroughDialog(*form, QStringLiteral("127.0.0.1"), hosts.Port());
  ASSERT_TRUE(WaitFor([&] { return form->FirstSession()->Connected(); }));
  EXPECT_EQ(Tabs(*form)->tabText(0), u"127.0.0.1");
  const QString entry = QStringLiteral("Telnet>127.0.0.1:%1(ansi,Big5)").arg(hosts.Port());
  EXPECT_EQ(form->History(), QStringList{entry});
  EXPECT_EQ(MenuCaptions(form->miConnect).mid(7), (QStringList{"-", "&1 " + entry}));
  EXPECT_EQ(form->FirstSession()->TermType(), "ansi");

  // The active page's session is connected: the next request opens slot 1.
  ConnectThroughDialog(*form, QStringLiteral("localhost"), hosts.Port());
  ASSERT_EQ(Tabs(*form)->count(), 2);
  EXPECT_EQ(Tabs(*form)->currentIndex(), 1);
  TQuillmereTelnet* second = form->SlotSession(1);
  ASSERT_TRUE(second);
  EXPECT_EQ(form->CurrentSession(), second);
  EXPECT_EQ(Tabs(*form)->tabText(1), u"localhost");
  EXPECT_EQ(second->font(), form->FirstSession()->font());
  EXPECT_TRUE(second->AutoWrap());  // the control's own default, unlike the first session
  ASSERT_TRUE(WaitFor([&] { return second->Connected(); }));

  // Disconnect from the menu is silent and names the page "Not Connected".
  {
    MessageBoxRecorder boxes;
    form->miConnectCloseClick();
    QApplication::processEvents();
    EXPECT_FALSE(second->Connected());
    EXPECT_EQ(Tabs(*form)->tabText(1), u"Not Connected");
    EXPECT_TRUE(boxes.Boxes().isEmpty()) << boxes.Boxes().join(u'\n').toStdString();
  }
  // Slot 1 is free again and is reused, from whichever page is active.
  Tabs(*form)->setCurrentIndex(0);
  ConnectThroughDialog(*form, QStringLiteral("127.0.0.1"), hosts.Port());
  EXPECT_EQ(Tabs(*form)->count(), 2);
  EXPECT_EQ(Tabs(*form)->currentIndex(), 1);
  ASSERT_TRUE(WaitFor([&] { return second->Connected(); }));

  // A host that goes away is announced with the page's caption.
  MessageBoxRecorder boxes;
  hosts.CloseAll();
  ASSERT_TRUE(WaitFor([&] { return boxes.Boxes().size() == 2; }));
  EXPECT_TRUE(boxes.Boxes().contains(u"QuillmereTelnet|127.0.0.1 disconnect from server."));
  EXPECT_EQ(Tabs(*form)->tabText(0), u"Not Connected");
  EXPECT_EQ(Tabs(*form)->tabText(1), u"Not Connected");
}

TEST(TelnetForm, DisconnectOnAnIdlePageOnlyRenamesIt) {
  FormFixture fixture;
  auto form = fixture.MakeForm();
  MessageBoxRecorder boxes;
  form->miConnectCloseClick();
  EXPECT_EQ(Tabs(*form)->tabText(0), u"Not Connected");
  QApplication::processEvents();
  EXPECT_TRUE(boxes.Boxes().isEmpty());
}

TEST(TelnetForm, ClosingDisconnectsEverySessionWithItsMessage) {
  FormFixture fixture;
  auto form = fixture.MakeForm();
  LoopbackHosts hosts;
  ConnectThroughDialog(*form, QStringLiteral("127.0.0.1"), hosts.Port());
  ASSERT_TRUE(WaitFor([&] { return form->FirstSession()->Connected(); }));
  ConnectThroughDialog(*form, QStringLiteral("localhost"), hosts.Port());
  ASSERT_TRUE(WaitFor([&] { return form->SlotSession(1) && form->SlotSession(1)->Connected(); }));
  MessageBoxRecorder boxes;
  form->close();
  EXPECT_EQ(boxes.Boxes(), (QStringList{"QuillmereTelnet|127.0.0.1 disconnect from server.",
                                        "QuillmereTelnet|localhost disconnect from server."}));
  EXPECT_FALSE(form->FirstSession()->Connected());
  EXPECT_FALSE(form->SlotSession(1)->Connected());
}

TEST(TelnetForm, AllEightyOneTabsConnectedRefusesAnother) {
  FormFixture fixture;
  auto form = fixture.MakeForm();
  LoopbackHosts hosts;
  form->FirstSession()->Connect(QStringLiteral("127.0.0.1"), hosts.Port());
  ASSERT_TRUE(WaitFor([&] { return form->FirstSession()->Connected(); }));
  for (int k = 1; k <= TTelnetForm::kExtraSlots; ++k) {
    TQuillmereTelnet* session = form->NewSessionTab();
    ASSERT_EQ(session, form->SlotSession(k));
    session->Connect(QStringLiteral("127.0.0.1"), hosts.Port());
    ASSERT_TRUE(WaitFor([&] { return session->Connected(); })) << k;
  }
  EXPECT_EQ(Tabs(*form)->count(), 81);
  QString refusal;
  OnNextModal([&](QWidget* box) {
    refusal = BoxText(box);
    box->close();
  });
  EXPECT_EQ(form->NewSessionTab(), nullptr);
  EXPECT_EQ(refusal, u"QuillmereTelnet|All 81 tabs hold connected sessions. Disconnect one to open another connection.");
  EXPECT_EQ(Tabs(*form)->currentIndex(), 80);
  MessageBoxRecorder boxes;
  form->close();
  EXPECT_EQ(boxes.Boxes().size(), 81);
}

TEST(TelnetForm, ARefusedConnectionNamesTheRequestedHost) {
  FormFixture fixture;
  auto form = fixture.MakeForm();
  quint16 closedPort;
  {
    LoopbackHosts gone;
    closedPort = gone.Port();
  }
  MessageBoxRecorder boxes;
  ConnectThroughDialog(*form, QStringLiteral("127.0.0.1"), closedPort);
  ASSERT_TRUE(WaitFor([&] { return !boxes.Boxes().isEmpty(); }));
  EXPECT_EQ(boxes.Boxes().constFirst(), u"connecting fail|Can't not connecto to server“127.0.0.1”");
  EXPECT_TRUE(form->History().isEmpty());
  form->ShowSocketError(10054);
  QApplication::processEvents();
  ASSERT_TRUE(WaitFor([&] { return boxes.Boxes().size() == 2; }));
  EXPECT_EQ(boxes.Boxes()[1], u"Error|Unknown Error with code :10054");
}

// What a host sends reaches the message boxes with its controls made visible, so it
// can neither hide nor reorder what the box says.
TEST(TelnetForm, HostTextInMessageBoxesShowsItsControls) {
  FormFixture fixture;
  auto form = fixture.MakeForm();
  TQuillmereTelnet* session = form->FirstSession();
  const QString text = QStringLiteral("bye\x1b[2J") + QChar(0x202E) + QStringLiteral("txt.exe");
  const QString shown = QStringLiteral("bye\\x1b[2J\\u202etxt.exe");
  MessageBoxRecorder boxes;
  emit session->OnAlert(session, text);
  emit session->OnLoginFailed(session, text + QStringLiteral("\r\n"));
  emit session->OnError(session, TErrorEvent::eeGeneral, kSessionError, text);
  emit session->OnAlert(session, QStringLiteral("except:") + QChar(0x9B) + QStringLiteral(" at:3"));
  EXPECT_EQ(boxes.Boxes(), (QStringList{QStringLiteral("QuillmereTelnet|") + shown, QStringLiteral("connecting fail|") + shown,
                                        QStringLiteral("Error|") + shown, QStringLiteral("QuillmereTelnet|except:\\x9b at:3")}));
}

// A host's long text (a 100 KB disconnect reason, thousands of lines) keeps the box
// within the screen with its OK button reachable; all of it is behind Show Details.
TEST(TelnetForm, LongHostTextKeepsTheBoxOnTheScreen) {
  FormFixture fixture;
  auto form = fixture.MakeForm();
  TQuillmereTelnet* session = form->FirstSession();
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  for (const QString& text : {QString(100 * 1024, u'A'), QStringLiteral("bye\r\n").repeated(5000),
                              QString(100 * 1024, u'中'), QStringLiteral("這是 ").repeated(400)}) {
    const QString visible = VisibleMessage(text);
    SCOPED_TRACE(visible.size());
    QString shown, details;
    OnNextModal([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      ASSERT_TRUE(box);
      shown = box->text();
      details = box->detailedText();
      EXPECT_LE(box->height(), screen.height());
      EXPECT_LE(box->width(), screen.width());
      QAbstractButton* ok = box->button(QMessageBox::Ok);
      ASSERT_TRUE(ok);
      EXPECT_TRUE(box->rect().contains(QRect(ok->mapTo(box, QPoint()), ok->size())));
      ok->click();
    });
    emit session->OnAlert(session, text);
    EXPECT_TRUE(shown == visible.left(1000) + QStringLiteral("… (%1 characters)").arg(visible.size()));
    EXPECT_TRUE(details == visible);
  }
  // A short message is shown whole, with nothing behind Show Details.
  OnNextModal([](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), QString(1000, u'x'));
    EXPECT_TRUE(box->detailedText().isEmpty());
    box->button(QMessageBox::Ok)->click();
  });
  emit session->OnLoginFailed(session, QString(1000, u'x'));
}

TEST(TelnetForm, TheHostKeyQuestionNamesTheKeyTypeAndDefaultsToCancel) {
  FormFixture fixture;
  auto form = fixture.MakeForm();
  TQuillmereTelnet* session = form->FirstSession();
  QString text;
  bool cancelIsDefault = false;
  OnNextModal([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_TRUE(box);
    text = box->text();
    cancelIsDefault = box->defaultButton() == box->button(QMessageBox::Cancel);
    box->button(QMessageBox::Cancel)->click();
  });
  emit session->OnHostKeyQuestion(session, QStringLiteral("bbs.example.tw"), 22, QStringLiteral("ssh-ed25519"),
                                  QStringLiteral("SHA256:uNiVztksCsDhcc0u9e8BujQXVUpKZIDTMczCvj3tD2s"), {});
  EXPECT_TRUE(text.contains(u"bbs.example.tw:22")) << text.toStdString();
  EXPECT_TRUE(text.contains(u"Key type: ssh-ed25519\n")) << text.toStdString();
  EXPECT_TRUE(text.contains(u"SHA256:uNiVztksCsDhcc0u9e8BujQXVUpKZIDTMczCvj3tD2s")) << text.toStdString();
  EXPECT_TRUE(cancelIsDefault);
}

// A host on file with a key of another type: the same question, as a warning that says
// which type is on file.
TEST(TelnetForm, AKeyOfAnotherTypeIsAskedAboutAsAWarning) {
  FormFixture fixture;
  auto form = fixture.MakeForm();
  TQuillmereTelnet* session = form->FirstSession();
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  bool cancelIsDefault = false;
  OnNextModal([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_TRUE(box);
    text = box->text();
    icon = box->icon();
    cancelIsDefault = box->defaultButton() == box->button(QMessageBox::Cancel);
    box->button(QMessageBox::Cancel)->click();
  });
  emit session->OnHostKeyQuestion(session, QStringLiteral("bbs.example.tw"), 22, QStringLiteral("ssh-ed25519"),
                                  QStringLiteral("SHA256:uNiVztksCsDhcc0u9e8BujQXVUpKZIDTMczCvj3tD2s"),
                                  {QStringLiteral("ssh-rsa")});
  EXPECT_TRUE(text.startsWith(u"WARNING: bbs.example.tw:22 is on file with a key of another type (ssh-rsa)"))
      << text.toStdString();
  EXPECT_TRUE(text.contains(u"someone may be impersonating it")) << text.toStdString();
  EXPECT_TRUE(text.contains(u"Key type: ssh-ed25519\n")) << text.toStdString();
  EXPECT_EQ(icon, QMessageBox::Warning);
  EXPECT_TRUE(cancelIsDefault);
}

TEST(TelnetForm, DumpBufferWritesDumpBufLogWhicheverPageIsActive) {
  FormFixture fixture;
  auto form = fixture.MakeForm();
  LoopbackHosts hosts;
  form->FirstSession()->Connect(QStringLiteral("127.0.0.1"), hosts.Port());
  ASSERT_TRUE(WaitFor([&] { return form->FirstSession()->Connected(); }));
  ASSERT_TRUE(form->NewSessionTab());
  const QString here = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(fixture.folder.path()));
  form->DumpBuffer1->trigger();
  QDir::setCurrent(here);
  QFile dump(fixture.folder.filePath(QStringLiteral("dumpBuf.log")));
  EXPECT_TRUE(dump.exists());
  EXPECT_GT(dump.size(), 0);
  MessageBoxRecorder boxes;
  form->close();
}

TEST(TelnetForm, HelpAboutAndRename) {
  FormFixture fixture;
  auto form = fixture.MakeForm();
  {
    MessageBoxRecorder boxes;
    form->miHelpContents->trigger();
    EXPECT_EQ(boxes.Boxes(), QStringList{"QuillmereTelnet|Ofcouse just for fun."});
  }
  QStringList about;
  OnNextModal([&](QWidget* modal) {
    about << modal->windowTitle();
    for (QLabel* label : modal->findChildren<QLabel*>()) about << label->text();
    modal->close();
  });
  form->miHelpAbort->trigger();
  ASSERT_GE(about.size(), 5);
  EXPECT_EQ(about[0], u"About...");
  EXPECT_TRUE(about.contains(u"Just use it in your way."));
  const QStringList memory = about.filter(QStringLiteral("Windows memory size:   "));
  ASSERT_EQ(memory.size(), 1);
  EXPECT_TRUE(memory[0].endsWith(u" KB"));
  EXPECT_EQ(about.filter(QRegularExpression(QStringLiteral("^resouce usage:           \\d{1,3}%$"))).size(), 1);

  OnNextModal([](QWidget* modal) {
    auto* query = qobject_cast<QInputDialog*>(modal);
    ASSERT_TRUE(query);
    EXPECT_EQ(query->windowTitle(), u"new Tab Name");
    EXPECT_EQ(query->labelText(), u"Name");
    EXPECT_EQ(query->textValue(), u"Not Connect");
    query->setTextValue(QStringLiteral("我的站"));
    query->accept();
  });
  form->ab1->trigger();
  EXPECT_EQ(Tabs(*form)->tabText(0), u"我的站");
  OnNextModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
  form->ab1->trigger();
  EXPECT_EQ(Tabs(*form)->tabText(0), u"我的站");
}

}  // namespace
}  // namespace quill::test
