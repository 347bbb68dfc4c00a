#include "app/telnet_form.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QTabBar>
#include <QTabWidget>
#include <tuple>

#include "app/host_key_prompt.h"
#include "app/menu_pictures.h"
#include "app/message_box.h"
#include "app/playback_tab.h"
#include "app/page_notices.h"
#include "app/shell_fonts.h"
#include "app/scale_to_window.h"
#include "app/site_tab.h"
#include "app/socket_error.h"
#include "app/welcome_hint.h"
#include "session/session.h"
#include "view/picture_preview.h"
#include "view/quillmere_telnet.h"

namespace quill {

namespace {

constexpr uint8_t kDefaultCharset = 1;  // the font character set code of "default"

}  // namespace

TTelnetForm::TTelnetForm(SettingsStore store, QWidget* parent)
    : QMainWindow(parent),
      store_(std::move(store)),
      fontCharset_(kDefaultCharset),
      passwords_([this](const QString& notice) {
        ShowMessageBox(this, QMessageBox::Information, QStringLiteral("QuillmereTelnet"), notice);
      }) {
  setObjectName(QStringLiteral("TelnetForm"));
  setWindowTitle(QString::fromUtf8(kTitle));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  FontDialog = ShellFont(QStringLiteral("Fixedsys"), 16);

  PageExtControl1 = new QTabWidget(this);
  PageExtControl1->setObjectName(QStringLiteral("PageExtControl1"));
  PageExtControl1->tabBar()->setFont(ShellFont(QStringLiteral("新細明體"), 12));
  setCentralWidget(PageExtControl1);
  scaling_ = new ScaleToWindow(PageExtControl1, [this] {
    std::vector<TQuillmereTelnet*> sessions{QuillmereTelnet};
    for (TQuillmereTelnet* session : FSessions)
      if (session) sessions.push_back(session);
    return sessions;
  });
  TabExtSheet1 = MakePage(QStringLiteral("Not Connect"));
  notices_ = new PageNotices(this, PageExtControl1, [this](const TQuillmereTelnet* session) {
    const SiteTab* site = SiteTabOf(session);
    return !site || site->GetSite().notify;
  });

  // In the font LoadSettings keeps unless a stored one replaces it: its cells are made once.
  QuillmereTelnet = new TQuillmereTelnet(TabExtSheet1, FontDialog);
  QuillmereTelnet->setObjectName(QStringLiteral("QuillmereTelnet"));
  QuillmereTelnet->setGeometry(1, 1, 800, 480);
  QuillmereTelnet->WriteCaretStyle(TCaretStyle::csLine);
  QuillmereTelnet->WriteLocalEcho(false);
  QuillmereTelnet->WriteAutoWrap(false);
  QuillmereTelnet->SetLogType(kAllLogTypes);
  QuillmereTelnet->WriteRowSpacing(0);
  WireSession(QuillmereTelnet);
  QuillmereTelnetResize(QuillmereTelnet);
  // Made as the event loop starts: a page the command line connects at once drops it
  // before, and laying out its text would only have held the first screen back.
  QMetaObject::invokeMethod(this, [this] {
    if (!welcomeDropped_ && !QuillmereTelnet->Connected()) new WelcomeHint(QuillmereTelnet);
  }, Qt::QueuedConnection);

  CreateMenus();
}

TTelnetForm::~TTelnetForm() = default;

// The first page connects at once from the command line, before the event loop turns:
// the hint would only flash before the host's screen, and costs the first screen its
// making and painting.
void TTelnetForm::DropWelcomeHint() { welcomeDropped_ = true; }

QWidget* TTelnetForm::MakePage(const QString& caption) {
  auto* page = new QWidget;
  page->setFont(ShellFont(QStringLiteral("標楷體"), 12));
  page->setAutoFillBackground(true);
  QPalette palette = page->palette();
  palette.setColor(QPalette::Window, Qt::black);
  page->setPalette(palette);
  page->setCursor(Qt::IBeamCursor);
  PageExtControl1->addTab(page, caption);
  return page;
}

void TTelnetForm::WireSession(TQuillmereTelnet* session) {
  connect(session, &TQuillmereTelnet::OnConnect, this, &TTelnetForm::QuillmereTelnetConnect);
  connect(session, &TQuillmereTelnet::OnDisconnect, this, &TTelnetForm::QuillmereTelnetDisconnect);
  connect(session, &TQuillmereTelnet::OnError, this, &TTelnetForm::QuillmereTelnetError);
  connect(session, &TQuillmereTelnet::OnResize, this, &TTelnetForm::QuillmereTelnetResize);
  connect(session, &TQuillmereTelnet::OnHostKeyQuestion, this, &TTelnetForm::QuillmereTelnetHostKey);
  connect(session, &TQuillmereTelnet::OnAlert, this,
          [this](TQuillmereTelnet*, const QString& message) { QuillmereTelnetAlert(message); });
  connect(session, &TQuillmereTelnet::OnLoginFailed, this, &TTelnetForm::QuillmereTelnetLoginFailed);
  connect(session, &TQuillmereTelnet::OnOpenSite, this, &TTelnetForm::OpenLinkedSite);
  connect(&session->Session(), &TelnetSession::recordingFailed, this, &TTelnetForm::QuillmereTelnetAlert);
  notices_->Watch(session);
  connect(&session->Session(), &TelnetSession::localEchoChanged, this, [this, session] {
    if (session == CurrentSession()) SyncMenuChecks();
  });
}

TQuillmereTelnet* TTelnetForm::CurrentSession() const {
  const int index = PageExtControl1->currentIndex();
  return index <= 0 ? QuillmereTelnet : FSessions[size_t(index)];
}

int TTelnetForm::SlotOf(const TQuillmereTelnet* session) const {
  for (int k = 1; k <= kExtraSlots; ++k)
    if (FSessions[size_t(k)] == session) return k;
  return 0;
}

bool TTelnetForm::PageBusy(const TQuillmereTelnet* session) const {
  const SiteTab* site = SiteTabOf(session);
  return session->Connected() || (site && site->ReconnectPending()) || playbackTabs_[size_t(SlotOf(session))];
}

TQuillmereTelnet* TTelnetForm::NewSessionTab() {
  int k = 1;
  while (k <= kExtraSlots && FSessions[size_t(k)] && PageBusy(FSessions[size_t(k)])) ++k;
  if (k > kExtraSlots) {
    ShowMessageBox(this, QMessageBox::Warning, QStringLiteral("QuillmereTelnet"),
               QStringLiteral("All %1 tabs hold connected sessions. Disconnect one to open another connection.")
                   .arg(kExtraSlots + 1));
    return nullptr;
  }
  if (!FTabs[size_t(k)]) {
    const TQuillmereTelnet* active = CurrentSession();
    QWidget* page = MakePage(QStringLiteral("No Connection"));
    auto* session = new TQuillmereTelnet(page, scaling_->UserFont(active));
    session->setGeometry(active->geometry());
    session->Preview().SetEnabled(PicturePreview1->isChecked());
    WireSession(session);
    ApplyBrowseSettings(session, nullptr);
    FTabs[size_t(k)] = page;
    FSessions[size_t(k)] = session;
  }
  PageExtControl1->setCurrentIndex(k);
  return FSessions[size_t(k)];
}

void TTelnetForm::SetActiveCaption(const QString& caption) {
  PageExtControl1->setTabText(PageExtControl1->currentIndex(), caption);
}

// --- Menus ---------------------------------------------------------------------------

void TTelnetForm::CreateMenus() {
  auto item = [this](QMenu* menu, const char* name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
  };
  auto separator = [](QMenu* menu, const char* name) {
    QAction* action = menu->addSeparator();
    action->setObjectName(QString::fromLatin1(name));
    return action;
  };
  auto submenu = [this](QMenu* parent, const char* name, const QString& caption) {
    QMenu* menu = parent ? parent->addMenu(caption) : menuBar()->addMenu(caption);
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    return menu;
  };

  miConnect = submenu(nullptr, "miConnect", QStringLiteral("Connect(&C)"));
  miConnectOpen = item(miConnect, "miConnectOpen", QStringLiteral("Remote Server&R)..."));
  miConnectSiteBook = item(miConnect, "miConnectSiteBook", QStringLiteral("Site &Book..."));
  miConnectProxy = item(miConnect, "miConnectProxy", QStringLiteral("Pr&oxy..."));
  miConnectClose = item(miConnect, "miConnectClose", QStringLiteral("Disconnect(&D)"));
  miConnectClose->setEnabled(false);
  separator(miConnect, "miConnectLine");
  miConnectExit = item(miConnect, "miConnectExit", QStringLiteral("Exit(&X)"));
  miConnectExit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
  connect(miConnectOpen, &QAction::triggered, this, &TTelnetForm::miConnectOpenClick);
  connect(miConnectSiteBook, &QAction::triggered, this, &TTelnetForm::miConnectSiteBookClick);
  miConnectPlay = new QAction(QStringLiteral("Play Recording(&P)..."), miConnect);
  miConnectPlay->setObjectName(QStringLiteral("miConnectPlay"));
  miConnect->insertAction(miConnectClose, miConnectPlay);
  connect(miConnectPlay, &QAction::triggered, this, &TTelnetForm::miConnectPlayClick);
  connect(miConnectProxy, &QAction::triggered, this, &TTelnetForm::miConnectProxyClick);
  connect(miConnectClose, &QAction::triggered, this, &TTelnetForm::miConnectCloseClick);
  connect(miConnectExit, &QAction::triggered, this, &QWidget::close);

  miEdit = submenu(nullptr, "miEdit", QStringLiteral("Edit(&E)"));
  miEditCopy = item(miEdit, "miEditCopy", QStringLiteral("Copy(&C)"));
  miEditPaste = item(miEdit, "miEditPaste", QStringLiteral("Past(&V)"));
  miEditSelectAll = item(miEdit, "miEditSelectAll", QStringLiteral("Select All(&A)"));
  separator(miEdit, "miEditLine");
  ab1 = item(miEdit, "ab1", QStringLiteral("Change Tab Name"));
  Big5GB2 = item(miEdit, "Big5GB2", QStringLiteral("Big5<-->GB Translate"));
  connect(miEditCopy, &QAction::triggered, this, [this] { CurrentSession()->CopyToClipboard(); });
  connect(miEditPaste, &QAction::triggered, this, [this] { CurrentSession()->PasteFromClipboard(); });
  connect(miEditSelectAll, &QAction::triggered, this, [this] { CurrentSession()->SelectAll(); });
  connect(ab1, &QAction::triggered, this, &TTelnetForm::tab1Click);
  connect(Big5GB2, &QAction::triggered, this, [this] {
    TQuillmereTelnet* session = CurrentSession();
    session->WriteChineseTrans(!session->ChineseTrans());
  });
  CreateFindExportItems();

  miTerm = submenu(nullptr, "miTerm", QStringLiteral("Terminal(&T)"));
  QMenu* caret = submenu(miTerm, "miTermCaret", QStringLiteral("Cursor Style(&C)"));
  auto* caretGroup = new QActionGroup(this);
  miTermCaretLine = item(caret, "miTermCaretLine", QStringLiteral("Under Line(&L)"));
  miTermCaretBlock = item(caret, "miTermCaretBlock", QStringLiteral("Block(&B)"));
  miTermCaretLine->setData(1);
  miTermCaretBlock->setData(2);
  for (QAction* style : {miTermCaretLine, miTermCaretBlock}) {
    style->setCheckable(true);
    caretGroup->addAction(style);
  }
  miTermCaretLine->setChecked(true);
  connect(caretGroup, &QActionGroup::triggered, this, &TTelnetForm::miTermCaretNoneClick);
  miTermCaretFont = item(caret, "miTermCaretFont", QStringLiteral("Font(&F)"));
  connect(miTermCaretFont, &QAction::triggered, this, &TTelnetForm::miTermCaretFontClick);

  QMenu* charset = submenu(miTerm, "CharacterSet1", QStringLiteral("Character Set"));
  auto* charsetGroup = new QActionGroup(this);
  UTF81 = item(charset, "UTF81", QStringLiteral("UTF-8"));
  Big51 = item(charset, "Big51", QStringLiteral("Big5"));
  GB1 = item(charset, "GB1", QStringLiteral("GB"));
  Big5UAO1 = item(charset, "Big5UAO1", QStringLiteral("Big5-UAO"));
  const std::pair<QAction*, TLangType> langs[] = {
      {UTF81, TLangType::UTF8}, {Big51, TLangType::Big5}, {GB1, TLangType::GB}, {Big5UAO1, TLangType::Big5UAO}};
  for (const auto& [action, lang] : langs) {
    action->setCheckable(true);
    action->setData(int(lang));
    charsetGroup->addAction(action);
    connect(action, &QAction::triggered, this, [this, lang] { CurrentSession()->WriteLangType(lang); });
  }

  N1 = item(miTerm, "N1", QStringLiteral("Local Echo"));
  N2 = item(miTerm, "N2", QStringLiteral("Auto Wrap"));
  // Drawn as the tick or cross picture; checkable so screen readers can tell the state too.
  for (QAction* mode : {N1, N2}) mode->setCheckable(true);
  connect(N1, &QAction::triggered, this, [this] {
    TQuillmereTelnet* session = CurrentSession();
    session->WriteLocalEcho(!session->LocalEcho());
    SyncMenuChecks();
  });
  connect(N2, &QAction::triggered, this, [this] {
    TQuillmereTelnet* session = CurrentSession();
    session->WriteAutoWrap(!session->AutoWrap());
    SyncMenuChecks();
  });
  DoubleByteCursor1 = item(miTerm, "DoubleByteCursor1", QStringLiteral("Double-byte Cursor"));
  DoubleByteCursor1->setCheckable(true);
  connect(DoubleByteCursor1, &QAction::triggered, this, [this] {
    TQuillmereTelnet* session = CurrentSession();
    session->WriteDoubleByteCursor(!session->DoubleByteCursor());
    SyncMenuChecks();
    store_.SaveDoubleByteCursor(session->DoubleByteCursor());
  });
  PicturePreview1 = item(miTerm, "PicturePreview1", QStringLiteral("Picture Preview(&P)"));
  PicturePreview1->setCheckable(true);
  PicturePreview1->setChecked(true);
  connect(PicturePreview1, &QAction::triggered, this, [this](bool on) {
    ApplyPicturePreview(on);
    store_.SavePicturePreview(on);
  });
  separator(miTerm, "miTermZoomLine");
  miTermZoomIn = item(miTerm, "miTermZoomIn", QStringLiteral("Zoom In(&I)"));
  miTermZoomOut = item(miTerm, "miTermZoomOut", QStringLiteral("Zoom Out(&O)"));
  miTermActualSize = item(miTerm, "miTermActualSize", QStringLiteral("Actual Size(&A)"));
  // Shift turns = - 0 into + _ ) on many layouts: the keys arrive either way.
  const std::tuple<QAction*, Qt::Key, Qt::Key, int> zooms[] = {{miTermZoomIn, Qt::Key_Equal, Qt::Key_Plus, 1},
                                                               {miTermZoomOut, Qt::Key_Minus, Qt::Key_Underscore, -1},
                                                               {miTermActualSize, Qt::Key_0, Qt::Key_ParenRight, 0}};
  for (const auto& [action, key, shifted, step] : zooms) {
    action->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | key), QKeySequence(Qt::CTRL | Qt::SHIFT | shifted)});
    connect(action, &QAction::triggered, this, [this, step] { miTermZoomClick(step); });
  }
  miTermScaleToWindow = item(miTerm, "miTermScaleToWindow", QStringLiteral("Scale to Window(&W)"));
  miTermScaleToWindow->setCheckable(true);
  connect(miTermScaleToWindow, &QAction::toggled, this, &TTelnetForm::SetScaleToWindow);
  miTermLine = separator(miTerm, "miTermLine");
  miTermStartLog = item(miTerm, "miTermStartLog", QStringLiteral("Start Recording(&L)..."));
  miTermStopLog = item(miTerm, "miTermStopLog", QStringLiteral("Stop Recording(&S)"));
  miTermStopLog->setEnabled(false);
  miTermRecord = item(miTerm, "miTermRecord", QStringLiteral("Record Session(&R)..."));
  miTermStopRecord = item(miTerm, "miTermStopRecord", QStringLiteral("Stop Recording Session(&T)"));
  miTermStopRecord->setEnabled(false);
  miTermRecordKeys = item(miTerm, "miTermRecordKeys", QStringLiteral("Record Typed Keys Too(&K)"));
  miTermRecordKeys->setCheckable(true);
  connect(miTermRecord, &QAction::triggered, this, &TTelnetForm::miTermRecordClick);
  connect(miTermStopRecord, &QAction::triggered, this, [this] { CurrentSession()->Session().StopRecording(); });
  DumpBuffer1 = item(miTerm, "DumpBuffer1", QStringLiteral("Dump Buffer"));
  // Shown once the settings are loaded.
  for (QAction* hidden : {miTermLine, miTermStartLog, miTermStopLog, DumpBuffer1}) hidden->setVisible(false);
  connect(miTermStartLog, &QAction::triggered, this, &TTelnetForm::miTermStartLogClick);
  connect(miTermStopLog, &QAction::triggered, this, [this] {
    if (CurrentSession()->IsLogging()) CurrentSession()->StopLog();
  });
  connect(DumpBuffer1, &QAction::triggered, this, [this] {
    try {
      QuillmereTelnet->DumpBuffer();
    } catch (const std::exception& e) {
      ShowMessageBox(this, QMessageBox::Critical, QString::fromUtf8(kApplicationTitle), QString::fromStdString(e.what()));
    }
  });

  miHelp = submenu(nullptr, "miHelp", QStringLiteral("Help(&H)"));
  miHelpContents = item(miHelp, "miHelpContents", QStringLiteral("Topic(H)"));
  separator(miHelp, "miHelpLine");
  miHelpAbort = item(miHelp, "miHelpAbort", QStringLiteral("About(&A)..."));
  connect(miHelpContents, &QAction::triggered, this, [this] {
    ShowMessageBox(this, QMessageBox::NoIcon, QStringLiteral("QuillmereTelnet"), QStringLiteral("Ofcouse just for fun."));
  });
  connect(miHelpAbort, &QAction::triggered, this, &TTelnetForm::ShowAbout);

  CreateBrowseMenuItems();
  for (QMenu* menu : {miConnect, miEdit, miTerm})
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenuStates(menu); });
  connect(PageExtControl1, &QTabWidget::currentChanged, this, &TTelnetForm::SyncMenuChecks);

  // Window-wide, so the terminal, which takes Tab itself, does not see them.
  const std::pair<QKeySequence, int> tabSteps[] = {
      {QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1},
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1}};  // Shift+Tab as X11 reports it
  for (const auto& [keys, step] : tabSteps) {
    auto* action = new QAction(this);
    action->setShortcut(keys);
    addAction(action);
    connect(action, &QAction::triggered, this, [this, step] { StepTab(step); });
  }
}

void TTelnetForm::UpdateMenuStates(QMenu* menu) {
  const TQuillmereTelnet* session = CurrentSession();
  if (menu == miConnect) {
    miConnectClose->setEnabled(PageBusy(session));
  } else if (menu == miEdit) {
    miEditCopy->setEnabled(session->HasSelection());
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    miEditPaste->setEnabled(clip && clip->hasText());
  } else if (menu == miTerm) {
    miTermStartLog->setEnabled(!session->IsLogging());
    miTermStopLog->setEnabled(session->IsLogging());
    miTermRecord->setEnabled(!session->Session().IsRecording());
    miTermStopRecord->setEnabled(session->Session().IsRecording());
    SyncMenuChecks();  // the host may have changed a mode (auto wrap) without a word
  }
}

void TTelnetForm::SyncMenuChecks() {
  const TQuillmereTelnet* session = CurrentSession();
  (session->CaretStyle() == TCaretStyle::csBlock ? miTermCaretBlock : miTermCaretLine)->setChecked(true);
  for (QAction* charset : {UTF81, Big51, GB1, Big5UAO1})
    charset->setChecked(charset->data().toInt() == int(session->LangType()));
  auto picture = [](bool on) { return MenuPictureIcon(on ? MenuPicture::Tick : MenuPicture::Cross); };
  N1->setIcon(picture(session->LocalEcho()));
  N1->setChecked(session->LocalEcho());
  N2->setIcon(picture(session->AutoWrap()));
  N2->setChecked(session->AutoWrap());
  DoubleByteCursor1->setChecked(session->DoubleByteCursor());
  if (MouseBrowsing1) MouseBrowsing1->setChecked(session->MouseBrowsing());
}

void TTelnetForm::StepTab(int step) {
  const int count = PageExtControl1->count();
  PageExtControl1->setCurrentIndex((PageExtControl1->currentIndex() + step + count) % count);
}

void TTelnetForm::miConnectCloseClick() {
  SetActiveCaption(QStringLiteral("Not Connected"));
  TQuillmereTelnet* session = CurrentSession();
  if (SiteTab* site = SiteTabOf(session)) {
    site->Disconnect();  // also a reconnect that waits; its page says so itself
    return;
  }
  if (!session->Connected()) return;
  FUserDisconnect = true;
  session->Disconnect();
}

// --- Session events ------------------------------------------------------------------

void TTelnetForm::QuillmereTelnetConnect(TQuillmereTelnet* sender) {
  sender->setFocus();
  // The history is the connect dialog's: a site is in the site book already.
  if (!SiteTabOf(sender)) AddHostEntry();
}

void TTelnetForm::QuillmereTelnetDisconnect(TQuillmereTelnet* sender) {
  // A site's page keeps its name and tells of the end in its bar, as it reconnects.
  if (!FUserDisconnect && !SiteTabOf(sender)) {
    const int page = PageExtControl1->indexOf(sender->parentWidget());
    const QString caption = PageExtControl1->tabText(page);
    PageExtControl1->setTabText(page, QStringLiteral("Not Connected"));
    ShowMessageBox(this, QMessageBox::NoIcon, QStringLiteral("QuillmereTelnet"), caption + QStringLiteral(" disconnect from server."));
  }
  FUserDisconnect = false;
}

void TTelnetForm::QuillmereTelnetError(TQuillmereTelnet* sender, TErrorEvent event, int errorCode,
                                       const QString& message) {
  // A site that reconnects would raise a box at every refused attempt: its bar tells.
  const bool throughProxy = sender->Session().Proxy().type() != QNetworkProxy::NoProxy;
  if (SiteTab* site = SiteTabOf(sender); site && site->GetSite().reconnect) {
    const std::optional<int> code = SocketErrorCode(errorCode, throughProxy);
    site->ShowNotice(code ? SocketErrorMessage(*code, QString::fromStdString(site->GetSite().address.host)).text : message);
    return;
  }
  if (const std::optional<int> code = SocketErrorCode(errorCode, throughProxy))
    ShowSocketError(*code);
  else
    ShowSessionMessage(this, QMessageBox::Critical,
                       event == TErrorEvent::eeGeneral ? QStringLiteral("Error") : QStringLiteral("connecting fail"),
                       message);
}

void TTelnetForm::ShowSocketError(int code) {
  const MessageBoxText box = SocketErrorMessage(code, FParams.FHost);
  ShowMessageBox(this, QMessageBox::Critical, box.caption, box.text);
}

void TTelnetForm::QuillmereTelnetResize(TQuillmereTelnet*) {
  if (scaling_->On()) return scaling_->Fit();  // the window's size is the user's
  // Every page's whole terminal shows, with the one-pixel margin it sits in on its page:
  // pages may differ in font size, and the one behind must not be cut when the front shrinks.
  auto extent = [](const TQuillmereTelnet* session) {
    return QSize(session->x() + session->width() + 1, session->y() + session->height() + 1);
  };
  QSize page = extent(QuillmereTelnet);
  for (const TQuillmereTelnet* session : FSessions)
    if (session) page = page.expandedTo(extent(session));
  for (int i = 0; i < PageExtControl1->count(); ++i) PageExtControl1->widget(i)->setMinimumSize(page);
  PageExtControl1->updateGeometry();  // drops the size the window's layout keeps for it
  layout()->invalidate();
  setFixedSize(minimumSizeHint());
}

void TTelnetForm::QuillmereTelnetHostKey(TQuillmereTelnet* sender, const QString& host, quint16 port,
                                         const QString& keyType, const QString& fingerprint,
                                         const QStringList& typesOnFile) {
  if (AskHostKey(this, host, port, keyType, fingerprint, typesOnFile))
    sender->AcceptHostKey(true);
  else
    sender->RejectHostKey();
}

void TTelnetForm::QuillmereTelnetAlert(const QString& message) {
  ShowSessionMessage(this, QMessageBox::Warning, QStringLiteral("QuillmereTelnet"), message);
}

void TTelnetForm::QuillmereTelnetLoginFailed(TQuillmereTelnet*, const QString& reason) {
  ShowSessionMessage(this, QMessageBox::Critical, QStringLiteral("connecting fail"), reason.trimmed());
}

// --- Close ---------------------------------------------------------------------------

void TTelnetForm::closeEvent(QCloseEvent* event) {
  SaveAtClose();
  HostHistory.clear();
  for (const std::unique_ptr<SiteTab>& site : siteTabs_)
    if (site) site->Disconnect();
  if (QuillmereTelnet->Connected()) QuillmereTelnet->Disconnect();
  for (int k = 1; k <= kExtraSlots; ++k)
    if (FSessions[size_t(k)] && FSessions[size_t(k)]->Connected()) FSessions[size_t(k)]->Disconnect();
  event->accept();
}

}  // namespace quill
